/*
 * Checks the map, list and cloning helpers of UtilityCollection, above all on null, empty and
 * missing input. Failed lookups return a default value or false, and the log capture shows which
 * of them also report an error. The append helpers take shared pointers that may still be empty
 * and fill them in.
 */
#include "module/utility/UtilityCollection.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

using Quorvane::Engine::LogLevel;
using Quorvane::Module::Utility::UtilityCollection;

TEST(UtilityCollectionTest, GetMapValueReportsNullMapsAndMissingKeys)
{
    Quorvane::Testing::LogCapture logs;
    std::map<int, int> numbers{{1, 10}};
    EXPECT_EQ(UtilityCollection::GetMapValue(&numbers, 1), 10);
    // A missing key gives the value type's default, 0 for int, along with an error.
    EXPECT_EQ(UtilityCollection::GetMapValue(&numbers, 7), 0);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "[CollectionUtility.GetValue] Dictionary not contain key = 7"));
    const std::map<std::string, std::string>* none = nullptr;
    EXPECT_EQ(UtilityCollection::GetMapValue(none, std::string("k")), "");
    EXPECT_TRUE(logs.Has(LogLevel::Error, "[CollectionUtility.GetValue] Dictionary is null"));
}

TEST(UtilityCollectionTest, IsContainsKeyChecksInOrderAndReportsTheFirstMissingKey)
{
    Quorvane::Testing::LogCapture logs;
    std::map<std::string, int> map{{"flow", 1}};
    std::vector<std::string> keys{"flow", "profile", "path"};
    // Both profile and path are missing, but the check stops at the first; comparing the whole log
    // below proves that path is not reported.
    EXPECT_FALSE(UtilityCollection::IsContainsKey(&map, &keys));
    EXPECT_EQ(
        logs.Texts(),
        (std::vector<std::string>{"[Utility.IsContainsKey] Current data map doesn't contain key = profile"}));

    std::vector<std::string> empty;
    // With no keys to look for, nothing can be missing.
    EXPECT_TRUE(UtilityCollection::IsContainsKey(&map, &empty));
    const std::map<std::string, int>* none = nullptr;
    logs.Clear();
    EXPECT_FALSE(UtilityCollection::IsContainsKey(none, &keys));
    // A null map fails silently, whereas a null key list is reported.
    EXPECT_TRUE(logs.Texts().empty());
    const std::vector<std::string>* noKeys = nullptr;
    EXPECT_FALSE(UtilityCollection::IsContainsKey(&map, noKeys));
    EXPECT_TRUE(logs.Has(LogLevel::Error, "[Utility.IsContainsKey] Key array can't be null."));

    // The map does hold "flow", but the element type std::any is refused before the content
    // counts.
    std::vector<std::any> objects{std::string("flow")};
    EXPECT_FALSE(UtilityCollection::IsContainsKey(&map, &objects));
    EXPECT_TRUE(logs.Has(LogLevel::Error,
                         "[Utility.IsContainsKey] This function only support string and prmitive type."));
}

TEST(UtilityCollectionTest, AppendAndAppendListCreateWhatIsMissing)
{
    std::shared_ptr<std::map<std::string, int>> map;
    // The pointer is passed by reference, so the new map shows up in the caller's variable.
    UtilityCollection::Append(map, "a", 1);
    ASSERT_TRUE(map);
    UtilityCollection::Append(map, "a", 2);
    // A second value under the same key replaces the first, where AppendList below collects both.
    EXPECT_EQ(map->at("a"), 2);
    EXPECT_EQ(map->size(), 1u);

    std::shared_ptr<std::map<std::string, std::vector<int>>> lists;
    // Creates two things, the map and the vector under "p"; the next call finds both.
    UtilityCollection::AppendList(lists, "p", 1);
    UtilityCollection::AppendList(lists, "p", 2);
    EXPECT_EQ(lists->at("p"), (std::vector<int>{1, 2}));

    std::shared_ptr<std::vector<int>> instance;
    EXPECT_TRUE(UtilityCollection::Initialize(instance)->empty());
    const std::vector<int>* none = nullptr;
    EXPECT_TRUE(UtilityCollection::OrEmptyIfNull(none).empty());
}

TEST(UtilityCollectionTest, DeepCloneSharesNothingButKeepsInnerSharing)
{
    struct Record
    {
        std::string id;
        std::vector<float> values;
    };
    auto shared = std::make_shared<Record>(Record{"m1", {1, 2}});
    // One record sits in the list twice. The clone must hold a new record, yet again the same one
    // in both places.
    std::vector<std::shared_ptr<Record>> source{shared, shared, std::make_shared<Record>(Record{"m2", {}})};
    auto copy = UtilityCollection::DeepClone(source);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_NE(copy[0].get(), source[0].get());
    EXPECT_EQ(copy[0].get(), copy[1].get());
    // Writing to the copy proves that the record itself was duplicated, not just its pointer.
    copy[0]->id = "changed";
    EXPECT_EQ(source[0]->id, "m1");
    EXPECT_EQ(copy[2]->id, "m2");
}
