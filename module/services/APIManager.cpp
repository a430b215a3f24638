/*
 * Sends marker and panorama changes to the listing server and reports the outcome through
 * callbacks. Initialize has to come first, since URLs and identity headers are built from the four
 * fields it fills. Each request goes through SendRequestTemplate, which lets the caller fill the
 * request, adds the shared defaults, and passes the answer to a finish callback. A marker save
 * sends its creates, updates and deletes without waiting in between, counts them in one shared
 * state, then waits until the successful answers match the number expected.
 */
#include "module/services/APIManager.h"

#include <cctype>

#include "engine/json/JsonRead.h"
#include "engine/json/JsonWrite.h"
#include "engine/net/UrlCoding.h"
#include "engine/runtime/Log.h"
#include "module/utility/UtilityCommon.h"

using Quorvane::Engine::HttpMethod;
using Quorvane::Engine::Json;
using Quorvane::Engine::JsonRead;
using Quorvane::Engine::JsonWrite;
using Quorvane::Engine::Log;
using Quorvane::Engine::WebRequest;

namespace {

// Mask resumes its search 8 characters further on, which is the length of this text; change both
// together.
constexpr const char* kMask = "********";

// What one save keeps while its answers come in; shared by the task and the finish handler, so
// two saves in flight never share counters.
struct SaveState
{
    // Counts successful answers only, so a failed request leaves it below the total for good.
    int countAPIResponse = 0;
    // Counts what the save has to achieve, including entries for which no request could be sent.
    int countAPITotalSend = 0;
    // Holds the answer text of creates in arrival order, failed ones included, so it can contain
    // error bodies or empty text.
    std::vector<std::string> responseDataOfCreateMarker;
};

// The parser quotes the text it stopped at, which may be the token itself: keep only the reason.
std::string WithoutQuotedInput(std::string message)
{
    const std::size_t quote = message.find("; last read:");
    if (quote != std::string::npos)
    {
        message.erase(quote);
    }
    return message;
}

// "count" as a decimal integer: a number, or text of digits with an optional sign.
bool ReadCount(const Json& value, long long& count)
{
    if (value.is_number_integer())
    {
        count = value.get<long long>();
        return true;
    }
    if (!value.is_string())
    {
        return false;
    }
    const std::string text = value.get<std::string>();
    // Start skips one sign: "+12" is checked from index 1, while "" and "-" leave start equal to
    // the size and fail below.
    std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size())
    {
        return false;
    }
    // std::stoll stops quietly at the first foreign character and would read "12abc" as 12, so
    // every character is checked first.
    for (std::size_t i = start; i < text.size(); ++i)
    {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0)
        {
            return false;
        }
    }
    try
    {
        // Digits alone can still overflow long long; std::stoll then throws and the count is
        // refused.
        count = std::stoll(text);
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}

}  // namespace

std::string APIManager::Mask(std::string text) const
{
    // An empty token would match at every position, and the loop below would insert masks without
    // end.
    if (mToken.empty())
    {
        return text;
    }
    // Continuing behind the inserted mask keeps a token made of asterisks from matching its own
    // mask: for "*", a search from the same position would never finish.
    for (std::size_t at = text.find(mToken); at != std::string::npos; at = text.find(mToken, at + 8))
    {
        text.replace(at, mToken.size(), kMask);
    }
    return text;
}

void APIManager::Initialize(const std::string& data)
{
    try
    {
        const Json info = JsonRead::Parse(data);
        // The two arrays run in parallel, so their order has to agree. Fields are stored one by
        // one: when "url" is missing, the user id, token and token type have already been replaced
        // before the exception.
        std::string* const fields[] = {&mUserUID, &mToken, &mTokenType, &mServerUrl};
        const char* const keys[] = {mKeyUserUID, mKeyToken, mKeyTokenType, mKeyServerUrl};
        for (std::size_t i = 0; i < std::size(keys); ++i)
        {
            if (!info.is_object() || !info.contains(keys[i]))
            {
                throw Quorvane::Engine::JsonError(std::string("The given key '") + keys[i] +
                                                  "' was not present in the dictionary.");
            }
            if (fields[i] == &mToken)
            {
                mSecrets.Add(info.at(keys[i]));
            }
            // A null member read as text is the empty text, as everywhere else a record is read.
            std::optional<std::string> text = JsonRead::AsText(info.at(keys[i]));
            *fields[i] = text ? std::move(*text) : std::string();
        }
    }
    catch (const std::exception& error)
    {
        Log::Error(Mask("[APIManager.Initialize] Occur exception = " + WithoutQuotedInput(error.what())));
        Log::Error("[APIManager.Initialize] Stacktrace = at APIManager.Initialize(data)");
    }
}

void APIManager::InitializeRequestDefaults(WebRequest& request) const
{
    // Form fields always go URL-encoded; the identity headers come after the request's own. The
    // token and user id go only where the server information points: no redirect elsewhere.
    request.SetRedirectPolicy(Quorvane::Engine::RedirectPolicy::SameOrigin);
    // A save waits 15 s for its answers and then fails on its own; a stalled request is only
    // cleared away after that.
    request.SetStallSeconds(mStallSeconds);
    request.SetRequestHeader(mKeyToken, mToken);
    request.SetRequestHeader(mKeyTokenType, mTokenType);
    request.SetRequestHeader(mKeyUserUID, mUserUID);
}

// Fills and sends one request. The action callback runs before this method returns, so callers may
// capture their locals by reference; the finish callback runs on completion and has to own what it
// uses.
void APIManager::SendRequestTemplate(const std::string& apiUrl, APICustomCode code, HttpMethod method,
                                     const ActionCallback& actionCallback, FinishCallback finishCallback)
{
    const std::string origin = "[APIManager.SendRequestTemplate] ";
    if (!finishCallback)
    {
        Log::Error(origin + "Finish callback can't be null.");
        return;
    }
    auto request = WebRequest::Create(method, apiUrl);
    if (actionCallback)
    {
        actionCallback(*request);
    }
    InitializeRequestDefaults(*request);
    Quorvane::Engine::Ref<APIManager> self(this);
    request->SetOnComplete([self, origin, code, finish = std::move(finishCallback)](WebRequest& done) {
        APIManager* manager = self.Get();
        const auto mask = [manager](const std::string& text) {
            return manager != nullptr ? manager->Mask(text) : text;
        };
        if (!done.HasResponse())
        {
            Log::Error(origin + "Response doesn't exist.");
            // Finish runs here too, with success false and empty text, so a caller learns of a
            // request that got no response.
            finish(code, false, std::string());
            return;
        }
        const bool success = done.IsSuccess();
        const std::string status = std::to_string(done.GetStatusCode());
        if (!success)
        {
            Log::Error(mask(origin + "Response doesn't success. status code = " + status +
                            ", message = " + done.GetStatusMessage()));
        }
        Log::Info(origin + "Status code = " + status);
        Log::Info(mask(origin + "Message = " + done.GetStatusMessage()));
        Log::Info(mask(origin + "Data = " + done.GetBody()));
        finish(code, success, done.GetBody());
    });
    request->Send();
}

void APIManager::UpdateMarkers(Json newDataCreate, ReversedCreateMap newDataCreateReversed,
                               MarkerMap& newDataUpdate, std::vector<std::string> newDataDelete,
                               UpdateCallback callback)
{
    StartTask(UpdateMarkersAsync(std::move(newDataCreate), std::move(newDataCreateReversed), &newDataUpdate,
                                 std::move(newDataDelete), std::move(callback)));
}

Quorvane::Engine::Task<> APIManager::UpdateMarkersAsync(Json newDataCreate,
                                                        ReversedCreateMap newDataCreateReversed,
                                                        MarkerMap* newDataUpdate,
                                                        std::vector<std::string> newDataDelete,
                                                        UpdateCallback callback)
{
    std::string origin = "[APIManager.UpdateMarkersAsync] ";
    // Held by shared pointer because finish handlers can outlive the task: an answer after the
    // wait has ended still finds valid counters.
    auto state = std::make_shared<SaveState>();
    FinishCallback finish = [state](APICustomCode code, bool success, std::string text) {
        if (code == APICustomCode::CreateMarker || code == APICustomCode::CreateMarkerReversed)
        {
            state->responseDataOfCreateMarker.push_back(std::move(text));
        }
        if (success)
        {
            ++state->countAPIResponse;
        }
    };

    long long count = 0;
    // A missing "count" becomes null, which ReadCount refuses, so a caller with nothing to create
    // has to send 0.
    Json countValue =
        newDataCreate.is_object() && newDataCreate.contains("count") ? newDataCreate["count"] : Json();
    if (!ReadCount(countValue, count))
    {
        // New markers would be lost without a word: the save reports failure instead.
        Log::Error(Mask(origin + "Create count is not a decimal integer: " + JsonWrite::Compact(countValue)));
        ++state->countAPITotalSend;
    }
    else if (count != 0)
    {
        ++state->countAPITotalSend;
        std::string panoramaId = JsonRead::MemberAsText(newDataCreate, "panoramaId").value_or("");
        std::string markers = JsonRead::MemberAsText(newDataCreate, "markers").value_or("");
        SendRequestTemplate(
            MarkersUrl(), APICustomCode::CreateMarker, HttpMethod::Post,
            [&](WebRequest& request) {
                request.AddFormField("panoramaId", panoramaId);
                request.AddFormField("markers", markers);
            },
            finish);
    }

    for (const auto& [panoramaId, markers] : newDataCreateReversed)
    {
        ++state->countAPITotalSend;
        SendRequestTemplate(
            MarkersUrl(), APICustomCode::CreateMarkerReversed, HttpMethod::Post,
            // Named captures: older clang front ends (the lint tools) cannot capture structured bindings.
            [&panoramaId = panoramaId, &markers = markers](WebRequest& request) {
                request.AddFormField("panoramaId", panoramaId);
                request.AddFormField("markers", markers);
            },
            finish);
    }

    if (newDataUpdate != nullptr)
    {
        // With 23 entries the loop sends batches of 10, 10 and 3. Both sent and the map change
        // inside the action callback, so the loop moves on only because SendRequestTemplate calls
        // it before returning.
        std::size_t totalUpdates = newDataUpdate->size();
        std::size_t sent = 0;
        while (sent < totalUpdates && !newDataUpdate->empty())
        {
            ++state->countAPITotalSend;
            SendRequestTemplate(
                MarkersUrl(), APICustomCode::UpdateMarker, HttpMethod::Put,
                [&](WebRequest& request) {
                    request.SetRequestHeader("Content-Type", "application/json");
                    Json batch = Json::object();
                    std::size_t taken = 0;
                    while (taken < mBatchLimit && !newDataUpdate->empty())
                    {
                        auto front = newDataUpdate->begin();
                        // A null marker pointer is sent as JSON null under its id. The JSON has to
                        // be built before the erase below, which invalidates front.
                        batch[front->first] = front->second != nullptr ? front->second->ToJson() : Json();
                        newDataUpdate->erase(front);
                        ++taken;
                    }
                    sent += taken;
                    const std::string text = JsonWrite::Compact(batch);
                    std::string line = origin;
                    line += "JSON = ";
                    line += text;
                    Log::Info(Mask(std::move(line)));
                    request.SetRawBody(text);
                },
                finish);
        }
    }

    for (const std::string& id : newDataDelete)
    {
        ++state->countAPITotalSend;
        if (id.empty())
        {
            // "/api/v2/markers/" would name the whole collection, not a marker.
            Log::Error(origin + "Marker ID is empty; the delete request is not sent.");
            // The entry stays counted: in a save of just two deletes, one with an empty id, the
            // total is 2 while one answer at most arrives, so the save reports failure.
            continue;
        }
        // Escaping keeps an id that contains "/" inside one path segment, so it can't address a
        // different resource.
        SendRequestTemplate(MarkersUrl() + "/" + Quorvane::Engine::UrlCoding::EscapePathSegment(id),
                            APICustomCode::DeleteMarker, HttpMethod::Delete, nullptr, finish);
    }

    Log::Info(origin + "Total request = " + std::to_string(state->countAPITotalSend));
    // Named first: g++ 12 destroys temporaries of a co_await expression twice.
    std::function<bool()> allAnswered = [state] {
        return state->countAPIResponse == state->countAPITotalSend;
    };
    // With nothing to send both counts are 0, so the condition holds from the start and the
    // callback gets true.
    Quorvane::Engine::Task<> wait =
        Quorvane::Module::Utility::UtilityCommon::WaitForAllResponseComeBack(allAnswered);
    co_await std::move(wait);
    if (callback)
    {
        // Compared anew because the wait also ends at its time limit, when answers may still be
        // open or have failed.
        callback(state->countAPIResponse == state->countAPITotalSend, state->responseDataOfCreateMarker);
    }
}

// The panorama UID is the form field's name and the JSON its value. The answer text is dropped;
// only the success flag reaches the caller.
void APIManager::UpdatePanoramaDefaultRotation(const std::string& uidPano, const std::string& dataJSON,
                                               std::function<void(bool)> callbackFinish)
{
    SendRequestTemplate(
        mServerUrl + "/api/v2/panoramas", APICustomCode::UpdatePanoramaRotation, HttpMethod::Put,
        [&](WebRequest& request) { request.AddFormField(uidPano, dataJSON); },
        [callbackFinish = std::move(callbackFinish)](APICustomCode, bool success, const std::string&) {
            if (callbackFinish)
            {
                callbackFinish(success);
            }
        });
}
