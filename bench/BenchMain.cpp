// Runs the benchmarks and then prints each of our figures next to its peer from the same run,
// with the ratio (medians when repeated). `--peak-memory=ours|bare[:width]` instead shows one
// picture (through the module, or as a bare texture drawn once) and prints the process's peak
// resident memory, for scripts/bench to compare process against process.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/PeakMemory.h"

namespace {

// Ours, the peer, and what the pair stands for.
struct Pair
{
    const char* ours;
    const char* peer;
    const char* what;
};

const Pair kPairs[] = {
    {"ShowPicture/4096", "TurboJpegDecodeWarm/4096", "picture shown vs TurboJPEG decode (warm buffer)"},
    {"OutputFileWithShader/4096", "TurboJpegDecodeEncode100/4096",
     "rewrite vs TurboJPEG decode + q100 encode"},
    {"SetTextureTwoByOneIntoSix", "EngineSixFacesFloor", "six faces vs six draws + read-backs"},
    {"SetTextureTwoByOneIntoSix", "OpenCvSixFacesCachedMaps", "six faces vs OpenCV remap, cached maps"},
    {"PreviewRequestToPicture", "TurboJpegDecodeDrawOnce", "preview request -> picture vs decode + one draw"},
};

class TableReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
            {
                continue;
            }
            std::string name = run.run_name.str();
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // A median replaces the single iterations' figures; the last single one stands otherwise.
            if (median || (run.run_type == Run::RT_Iteration && mMedian.count(name) == 0))
            {
                mMilliseconds[name] = run.GetAdjustedRealTime();
                if (median)
                {
                    mMedian[name] = true;
                }
            }
        }
    }

    void PrintTable() const
    {
        std::printf("\n%-50s %12s %12s %7s\n", "ours against the peer, same run", "ours ms", "peer ms",
                    "ratio");
        for (const Pair& pair : kPairs)
        {
            auto ours = mMilliseconds.find(pair.ours);
            auto peer = mMilliseconds.find(pair.peer);
            if (ours == mMilliseconds.end() || peer == mMilliseconds.end() || peer->second <= 0.0)
            {
                continue;
            }
            std::printf("%-50s %12.2f %12.2f %7.2f\n", pair.what, ours->second, peer->second,
                        ours->second / peer->second);
        }
        std::printf("\n%-50s", "scaling (ms)");
        for (int width : {1024, 2048, 4096, 8192})
        {
            std::printf(" %9d", width);
        }
        std::printf("\n");
        for (const char* name : {"ShowPicture", "OutputFileWithShader", "TurboJpegDecodeWarm"})
        {
            std::printf("%-50s", name);
            for (int width : {1024, 2048, 4096, 8192})
            {
                auto found = mMilliseconds.find(std::string(name) + "/" + std::to_string(width));
                if (found == mMilliseconds.end())
                {
                    std::printf(" %9s", "-");
                }
                else
                {
                    std::printf(" %9.2f", found->second);
                }
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> mMilliseconds;
    std::map<std::string, bool> mMedian;
};

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* prefix = "--peak-memory=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
        {
            return Quorvane::Bench::RunPeakMemory(argv[i] + std::strlen(prefix));
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
