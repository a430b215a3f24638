// Costs of the text and record paths a screen pays for: shaping and wrapping an Arabic alert
// text, and decoding the markers of a large panorama.

#include <string>

#include <benchmark/benchmark.h>

#include "engine/text/ArabicShaper.h"
#include "engine/text/Font.h"
#include "module/standpoint/StandPointData.h"

namespace {

// Times two independent text paths with input built before the loop, so only the shaping call or
// the decoding call is measured. Here one mixed text of Arabic and digits is shaped again in each
// iteration with the same font, size and width limit.
void ShapeAndWrapArabic(benchmark::State& state)
{
    // The options take a plain pointer, so this handle is kept for the whole run to hold the font.
    auto font = Quorvane::Engine::Font::Default();
    Quorvane::Engine::ArabicShaper::Options options;
    options.font = font.get();
    options.fontSize = 28.0f;
    options.maxWidth = 480.0f;
    const std::string text =
        "لديك تغييرات غير محفوظة. هل تريد المغادرة وتجاهلها؟ خطأ في الشبكة. تعذر حفظ التغييرات، "
        "يرجى المحاولة مرة أخرى بعد 30 ثانية.";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Quorvane::Engine::ArabicShaper::Shape(text, options));
    }
}
BENCHMARK(ShapeAndWrapArabic);

// Builds an array of range(0) markers that differ only in objectId, then decodes the whole array
// in each iteration.
void DecodeMarkerList(benchmark::State& state)
{
    std::string json = "[";
    for (int i = 0; i < state.range(0); ++i)
    {
        // A comma goes before every marker but the first, which keeps the array valid JSON.
        json += (i > 0 ? "," : "");
        json +=
            R"({"objectId":"M)" + std::to_string(i) +
            R"(","currentPanoramaId":"P1","nextPanoramaId":"P2","position":{"x":147.7925,"y":0.0,"z":-147.7925},)"
            R"("nextRotation":{"x":0.0,"y":30.0,"z":0.0},"price":"1200","photo":"https://example.test/p.jpg",)"
            R"("name":"Sofa","type":"tag","title":null,"description":"Leather","iconType":"tag","iconUrl":null,)"
            R"("useCustomIcon":false})";
    }
    json += "]";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Quorvane::Module::StandPoint::StandPointData::DecodeList(json));
    }
    // Makes the reported rate one of markers, not lists: 10 iterations over 200 markers count as
    // 2000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DecodeMarkerList)->Arg(200);

}  // namespace
