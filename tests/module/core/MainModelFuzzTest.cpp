// Generated requests, good and broken, through the request entry and the flows: whatever a
// request holds, the module answers with the pair of commands, hides the token and never mixes
// two requests' panoramas. Deterministic seed, bounded count.

#include <random>
#include <set>

#include <gtest/gtest.h>

#include "tests/module/core/MainModelTestFixture.h"

using Quorvane::Engine::Json;
using Quorvane::Testing::MainModelFixture;

namespace {

// gtest builds a new fixture for each test, so mRandom starts from the same seed every time. All
// draws come from that one generator in sequence; adding, dropping or reordering a single draw
// changes what later rounds generate.
class MainModelFuzzTest : public MainModelFixture
{
protected:
    std::mt19937 mRandom{20261223u};
    std::map<std::string, Json> mBases;

    // Generated strings may hold bytes that are not UTF-8; the writer replaces them.
    static std::string Dump(const Json& value)
    {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    // Both ends count in uniform_int_distribution, so Pick(4) gives 0 to 3. The count must be at
    // least 1, because a range from 0 to -1 is undefined.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(mRandom); }
    bool Chance(int percent) { return Pick(100) < percent; }

    std::string RandomText()
    {
        // Text that is easily mistaken for something else: a number, JSON, a known ID, a climbing
        // path, bad UTF-8. The last entry states its length of 3, since without it the string
        // would end at the NUL.
        static const std::vector<std::string> words = {"",           " ",
                                                       "null",       "true",
                                                       "0",          "-1",
                                                       "1e400",      "PnLiving01",
                                                       "Bq7LmK2xPa", "/Quorvane",
                                                       "../..",      "{",
                                                       "[",          "{\"objectId\":\"x\"}",
                                                       "[{}]",       "\"",
                                                       "\\",         "\xC3\xA9t\xC3\xA9",
                                                       "\xFF\xFE",   std::string("a\0b", 3)};
        return words[static_cast<std::size_t>(Pick(static_cast<int>(words.size())))];
    }

    Json RandomValue(int depth)
    {
        // From depth 3 on, the range shrinks to cases 0 to 5, which hold no nested value, so the
        // recursion ends. Above that, 8 falls to the default, which puts a whole random value into
        // a string as JSON text.
        switch (Pick(depth > 2 ? 6 : 9))
        {
            case 0:
                return nullptr;
            case 1:
                return Chance(50);
            case 2:
                return Pick(2000) - 1000;
            case 3:
                return (Pick(2000) - 1000) / 7.0;
            case 4:
            case 5:
                return RandomText();
            case 6:
            {
                Json array = Json::array();
                for (int i = Pick(4); i > 0; --i)
                {
                    array.push_back(RandomValue(depth + 1));
                }
                return array;
            }
            case 7:
            {
                Json object = Json::object();
                static const std::vector<std::string> keys = {
                    "objectId",         "currentPanoramaId", "thumbnail",     "index", "position",
                    "panoramaRotation", "permission",        "customSetting", "x",     "photo"};
                for (int i = Pick(4); i > 0; --i)
                {
                    object[keys[static_cast<std::size_t>(Pick(static_cast<int>(keys.size())))]] =
                        RandomValue(depth + 1);
                }
                return object;
            }
            default:
                return Dump(RandomValue(depth + 1));
        }
    }

    // Replaces or removes one value somewhere in the document.
    void Mutate(Json& value, int depth)
    {
        // A scalar or an empty container has nothing to descend into and is replaced here. A
        // filled container is replaced 30 percent of the time, but not at depth 0, so mutations of
        // a full request land on something inside it.
        if ((!value.is_object() && !value.is_array()) || value.empty() || (depth > 0 && Chance(30)))
        {
            // One time in five the value turns into a string with its own JSON text, so [1,2]
            // becomes "[1,2]"; a string is not wrapped again but gets a random value.
            value = Chance(20) && !value.is_string() ? Json(Dump(value)) : RandomValue(depth);
            return;
        }
        if (value.is_array())
        {
            auto index = static_cast<std::size_t>(Pick(static_cast<int>(value.size())));
            if (Chance(15))
            {
                value.erase(index);
                return;
            }
            Mutate(value[index], depth + 1);
            return;
        }
        auto item = value.begin();
        std::advance(item, Pick(static_cast<int>(value.size())));
        if (Chance(15))
        {
            // Erasing leaves item invalid, so nothing may use it after this.
            value.erase(item.key());
            return;
        }
        Mutate(item.value(), depth + 1);
    }

    // A request whose panorama UIDs carry the round's tag, so a mix of two requests shows.
    std::string Generate(int round)
    {
        static const std::vector<std::string> bases = {"preview.json", "preview.json", "create.json",
                                                       "append.json", "broken/duplicate-panorama-ids.json"};
        const std::string& base = bases[static_cast<std::size_t>(Pick(static_cast<int>(bases.size())))];
        if (!mBases.contains(base))
        {
            mBases[base] = RequestJson(base);
        }
        Json request = mBases[base];
        std::string tag = "-r" + std::to_string(round);
        if (request.contains("panoramasData"))
        {
            // Tagging comes before the mutations because get<std::string> throws on other types;
            // the bases must hold strings here. Panoramas, markers and currentPanoId get the same
            // tag, such as PnLiving01-r17, so the references between them still match.
            for (Json& panorama : request["panoramasData"])
            {
                if (panorama.is_object() && panorama.contains("objectId"))
                {
                    panorama["objectId"] = panorama["objectId"].get<std::string>() + tag;
                }
            }
            for (Json& marker : request["markersData"])
            {
                if (marker.is_object() && marker.contains("currentPanoramaId") &&
                    marker["currentPanoramaId"].is_string())
                {
                    marker["currentPanoramaId"] = marker["currentPanoramaId"].get<std::string>() + tag;
                }
            }
            request["currentPanoId"] = request["currentPanoId"].get<std::string>() + tag;
        }
        for (int i = Pick(4); i > 0; --i)
        {
            Mutate(request, 0);
        }
        std::string text = Dump(request);
        // Six of eight texts go out as written. One in eight is cut at a random length, from
        // nothing to the whole text, and one has a single byte overwritten, which may break the
        // JSON or its UTF-8.
        switch (Pick(8))
        {
            case 0:
                return text.substr(0, static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)));
            case 1:
                text[static_cast<std::size_t>(Pick(static_cast<int>(text.size())))] =
                    static_cast<char>(Pick(256));
                return text;
            default:
                return text;
        }
    }

    // The ASSERT macros return from this helper only, so the calling test has to look at
    // HasFailure itself.
    void CheckConsistent()
    {
        std::set<std::string> tags;
        for (const auto& panorama : mModel->GetPanoramaInfos())
        {
            ASSERT_NE(panorama, nullptr);
            std::string uid = panorama->UID().value_or("");
            // A mutation may have replaced a UID by one without a tag.
            if (uid.rfind("-r") != std::string::npos)
            {
                // Only the end from the last "-r" on is kept, so PnLiving01-r17 and PnCourt02-r17
                // both give -r17 and count once.
                tags.insert(uid.substr(uid.rfind("-r")));
            }
            // Every query answers for every panorama.
            mModel->GetPanoramaPath(uid);
            mModel->GetPanoramaRotation(uid);
            mModel->IsShowTopLogo(uid);
            MainModel::MarkerListPtr clone = mModel->GetMarkersDeepClone(uid);
            for (const auto& marker : *clone)
            {
                ASSERT_NE(marker, nullptr);
            }
        }
        EXPECT_LE(tags.size(), 1u);
        mModel->GetBuildingCoverUrl(mModel->CurrentBuildingUID(),
                                    [](const std::pair<std::string, std::string>&) {});
        mModel->GetCurrentBuilding();
    }
};

// One model lives through all the rounds, so each request also meets whatever state the ones
// before it left behind.
TEST_F(MainModelFuzzTest, GeneratedRequestsAlwaysEndInAPreviewAndNeverMixRequests)
{
    mServices->mImageFrames = 1;
    for (int round = 0; round < 160; ++round)
    {
        // The previous round's opening is still in mOpened and already picked, so without this
        // count the wait below could end before the new request was handled.
        std::size_t before = mOpened.size();
        std::string text = Generate(round);
        Send(text);
        if (Chance(25))
        {
            // A second request close behind the first.
            RunFrames(Pick(4));
            // A gap of 0 to 3 frames lets this one catch the first at different stages. Its tag
            // starts at 1000, clear of the 160 round numbers, so the two requests stay
            // distinguishable.
            Send(Generate(round + 1000));
        }
        ASSERT_TRUE(RunUntil(
            [&] { return !mModel->IsLoading() && mOpened.size() > before && mOpened.back().picked; }, 200))
            << text;
        CheckConsistent();
        ASSERT_FALSE(AnyLogHas("9f3c2a7be41d4c0f8a6e5b1d2c3f4a5b")) << text;
        if (HasFailure())
        {
            return;
        }
        Logs().Clear();
    }
}

}  // namespace
