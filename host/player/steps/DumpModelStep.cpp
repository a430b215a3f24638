// {"dump": "model"}: prints one line with the main model's state (entry point, current building,
// panoramas in load order, marker ids per panorama, interface settings), so a person or an
// end-to-end test can see what a request did.

#include "engine/runtime/Time.h"
#include "host/player/steps/DumpSteps.h"
#include "module/core/MainModel.h"

namespace Quorvane::Host {

namespace {

// Gives the entry point as text for DescribeModel, which prints it both as "entry" and inside
// "uiSetting". A value outside the four enumerators yields an empty string, so the member stays a
// string.
const char* EntryName(MainModel::EntryPoint entry)
{
    switch (entry)
    {
        case MainModel::EntryPoint::Init:
            return "Init";
        case MainModel::EntryPoint::Preview:
            return "Preview";
        case MainModel::EntryPoint::Append:
            return "Append";
        case MainModel::EntryPoint::Create:
            return "Create";
    }
    return "";
}

// Members print in the order they are assigned here, because ordered_json keeps insertion order.
// Without a main model the record ends after "dump" and "error".
nlohmann::ordered_json DescribeModel(const StepContext& context)
{
    nlohmann::ordered_json fields;
    fields["dump"] = "model";
    MainModel* found = context.player.GetScene().FindComponent<MainModel>(true);
    if (found == nullptr)
    {
        fields["error"] = "the scene has no main model";
        return fields;
    }
    MainModel& model = *found;
    const MainModel::UISetting& setting = model.GetUISetting();
    fields["entry"] = EntryName(setting.Entry);
    fields["loading"] = model.IsLoading();
    fields["buildingId"] = model.CurrentBuildingUID();
    // Both containers are created before the loop, so a model without panoramas still prints []
    // and {}.
    fields["panoramas"] = nlohmann::ordered_json::array();
    fields["markers"] = nlohmann::ordered_json::object();
    for (const MainModel::PanoramaPtr& panorama : model.GetPanoramaInfos())
    {
        // A panorama without an id is listed as "", and its markers go under that same key.
        std::string uid = panorama->UID().value_or("");
        fields["panoramas"].push_back(uid);
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        MainModel::MarkerListPtr markers = model.GetMarkers(uid);
        for (const MainModel::MarkerPtr& marker : *markers)
        {
            // A marker without an object id keeps its place as null, so the array is as long as
            // the marker list: ids a, none, b give ["a", null, "b"].
            ids.push_back(marker->ObjectID() ? nlohmann::ordered_json(*marker->ObjectID()) : nullptr);
        }
        fields["markers"][uid] = std::move(ids);
    }
    fields["uiSetting"] = {{"entry", EntryName(setting.Entry)},
                           {"isShowTopLogoWhenOffline", setting.IsShowTopLogoWhenOffline},
                           {"isShowMarkerEditorButton", setting.IsShowMarkerEditorButton}};
    fields["userId"] = model.GetUserUID();
    return fields;
}

}  // namespace

// The registry stays unused because RegisterDumpSteps registers the "dump" step itself; this only
// adds a value to its handler table.
void RegisterDumpModelStep(StepRegistry& /*registry*/)
{
    AddDumpHandler("model", [](StepContext& context) {
        context.output.WriteRecord(Engine::Time::FrameCount(), Engine::Time::Now(), DescribeModel(context));
    });
}

}  // namespace Quorvane::Host
