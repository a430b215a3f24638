/*
 * Checks each HTTP request's identity, validates the form or JSON it carries, and hands the parsed
 * values to the store. A handler leaves early when a helper has already written the refusal;
 * otherwise the store call runs inside Answer, which turns the result or a Refusal into the reply.
 * Errors that nothing catches end in the exception handler as a plain 500. Bind comes before Run,
 * which blocks while serving, and Stop is called from elsewhere to end it.
 */
#include "host/listing-server/ListingServer.h"

#include <httplib.h>

#include <iostream>
#include <optional>
#include <thread>

#include "host/listing-server/FormBody.h"

namespace Quorvane::Host::Listing {

namespace {

using Json = ListingStore::Json;

// 4 MiB, or 4,194,304 bytes. The library refuses a larger body, so every marker batch must fit in
// this.
constexpr std::size_t kMaxBodyBytes = std::size_t{4} * 1024 * 1024;

void Reply(httplib::Response& response, int status, const Json& body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& message)
{
    Reply(response, status, Json{{"error", message}});
}

// Compares only what stands before ';', in lower case and without trailing spaces:
// "Application/JSON ; charset=utf-8" matches "application/json". A missing header reads as empty
// text and matches neither type used here.
bool HasMediaType(const httplib::Request& request, const std::string& mediaType)
{
    std::string given = request.get_header_value("Content-Type");
    given = given.substr(0, given.find(';'));
    while (!given.empty() && given.back() == ' ')
    {
        given.pop_back();
    }
    for (char& c : given)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return given == mediaType;
}

// When this gives nothing, the 400 answer is already in the response and the caller has only to
// return. ParseJson keeps the same rule.
std::optional<FormBody> ReadForm(const httplib::Request& request, httplib::Response& response)
{
    if (!HasMediaType(request, "application/x-www-form-urlencoded"))
    {
        Refuse(response, 400, "the body must be application/x-www-form-urlencoded");
        return std::nullopt;
    }
    std::string error;
    std::optional<FormBody> form = FormBody::Parse(request.body, error);
    if (!form)
    {
        Refuse(response, 400, error);
    }
    return form;
}

std::optional<Json> ParseJson(const std::string& text, const std::string& what, httplib::Response& response)
{
    // With false as the last argument, bad text yields a discarded value instead of an exception;
    // otherwise a client's typing error would be answered as a 500.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded())
    {
        Refuse(response, 400, what + " is not valid JSON");
        return std::nullopt;
    }
    return value;
}

}  // namespace

ListingServer::ListingServer(ListingStore& store, RequestIdentity identity, LogSink log)
    : mStore(store),
      mIdentity(std::move(identity)),
      mLog(std::move(log)),
      mServer(std::make_unique<httplib::Server>())
{
    if (!mLog)
    {
        mLog = [](const std::string& line) { std::cerr << line << std::endl; };
    }
    mServer->set_payload_max_length(kMaxBodyBytes);
    mServer->set_read_timeout(std::chrono::seconds(10));
    mServer->set_write_timeout(std::chrono::seconds(10));
    // One request a connection: an idle kept-alive connection would hold a worker, and a stop
    // waits for it. The wait for that one request stays long enough for a slow or busy client.
    mServer->set_keep_alive_max_count(1);
    mServer->set_keep_alive_timeout(5);
    // The handlers capture this, so the object must stay where it is while the server lives.
    AddRoutes();
}

ListingServer::~ListingServer() = default;

void ListingServer::AddRoutes()
{
    // Runs before a route is chosen, so a request with a wrong identity gets 401 even for a path
    // that does not exist.
    mServer->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (mIdentity.Accepts(request.get_header_value("Quorvane-User-Id"),
                              request.get_header_value("Quorvane-Token")))
        {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        Refuse(response, 401, "unknown user or token");
        return httplib::Server::HandlerResponse::Handled;
    });
    mServer->Post("/api/v2/markers",
                  [this](const auto& request, auto& response) { CreateMarkers(request, response); });
    mServer->Put("/api/v2/markers",
                 [this](const auto& request, auto& response) { UpdateMarkers(request, response); });
    mServer->Delete(R"(/api/v2/markers/([^/]+))",
                    [this](const auto& request, auto& response) { DeleteMarker(request, response); });
    mServer->Put("/api/v2/panoramas",
                 [this](const auto& request, auto& response) { UpdatePanoramas(request, response); });
    mServer->Get("/api/v2/markers",
                 [this](const auto& request, auto& response) { ListMarkers(request, response); });
    mServer->Get(R"(/api/v2/panoramas/([^/]+))",
                 [this](const auto& request, auto& response) { GetPanorama(request, response); });
    // The library calls this for refusals written by the routes too. The test for an empty body
    // keeps their specific message and fills in only answers that have none, such as an unmatched
    // path.
    mServer->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty())
        {
            Refuse(response, response.status, response.status == 404 ? "no such route" : "request refused");
        }
    });
    mServer->set_exception_handler(
        [this](const httplib::Request&, httplib::Response& response, const std::exception_ptr& error) {
            std::string what = "unknown error";
            try
            {
                std::rethrow_exception(error);
            }
            catch (const std::exception& exception)
            {
                what = exception.what();
            }
            catch (...)
            {
            }
            // The detail goes to the log alone; the client gets a fixed text, since an SQLite
            // message or a file path is of no use to it.
            mLog("[ListingServer] Internal error: " + what);
            Refuse(response, 500, "internal error");
        });
    mServer->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        mLog("[ListingServer] " + request.method + " " + request.path + " " +
             std::to_string(response.status));
    });
}

// Only a Refusal is turned into a 404 or 400 here. Other exceptions, such as the
// std::runtime_error from a failed SQLite call, pass through to the exception handler.
void ListingServer::Answer(httplib::Response& response, const std::function<Json()>& work)
{
    try
    {
        Reply(response, 200, work());
    }
    catch (const ListingStore::Refusal& refusal)
    {
        Refuse(response, refusal.GetKind() == ListingStore::Refusal::Kind::NotFound ? 404 : 400,
               refusal.what());
    }
}

void ListingServer::CreateMarkers(const httplib::Request& request, httplib::Response& response)
{
    std::optional<FormBody> form = ReadForm(request, response);
    if (!form)
    {
        return;
    }
    const std::string* panoramaId = form->Find("panoramaId");
    const std::string* markersText = form->Find("markers");
    // An empty id is refused like a missing one, but an empty "markers" field passes here and
    // fails as invalid JSON below.
    if (panoramaId == nullptr || panoramaId->empty() || markersText == nullptr)
    {
        Refuse(response, 400, "the form fields \"panoramaId\" and \"markers\" are required");
        return;
    }
    std::optional<Json> markers = ParseJson(*markersText, "\"markers\"", response);
    if (markers)
    {
        Answer(response, [&] { return mStore.CreateMarkers(*panoramaId, *markers); });
    }
}

void ListingServer::UpdateMarkers(const httplib::Request& request, httplib::Response& response)
{
    if (!HasMediaType(request, "application/json"))
    {
        Refuse(response, 400, "the body must be application/json");
        return;
    }
    std::optional<Json> markers = ParseJson(request.body, "the body", response);
    if (markers)
    {
        Answer(response, [&] { return mStore.UpdateMarkers(*markers); });
    }
}

void ListingServer::DeleteMarker(const httplib::Request& request, httplib::Response& response)
{
    const std::string id = request.matches[1];
    Answer(response, [&] { return mStore.DeleteMarker(id); });
}

void ListingServer::UpdatePanoramas(const httplib::Request& request, httplib::Response& response)
{
    std::optional<FormBody> form = ReadForm(request, response);
    if (!form)
    {
        return;
    }
    // The field's name is itself the panorama id, so nothing else may stand beside it. Before
    // escaping, a body looks like p1={"panoramaRotation":{"x":0,"y":90,"z":0}}.
    if (form->Fields().size() != 1)
    {
        Refuse(response, 400, "the form must hold exactly one field, named after the panorama");
        return;
    }
    const auto& [panoramaId, text] = form->Fields().front();
    std::optional<Json> value = ParseJson(text, "the panorama value", response);
    if (!value)
    {
        return;
    }
    // Only the presence of the member is settled here, which keeps at() below from throwing; the
    // store checks the vector itself.
    if (!value->is_object() || !value->contains("panoramaRotation"))
    {
        Refuse(response, 400, "the panorama value must be {\"panoramaRotation\": {\"x\", \"y\", \"z\"}}");
        return;
    }
    // A plain copy, because a lambda can capture a structured binding only from C++20 on.
    const std::string id = panoramaId;
    Answer(response, [&] { return mStore.SetPanoramaRotation(id, value->at("panoramaRotation")); });
}

void ListingServer::ListMarkers(const httplib::Request& request, httplib::Response& response)
{
    const std::string panoramaId = request.get_param_value("panoramaId");
    // A missing parameter reads as empty text, so one test covers both cases.
    if (panoramaId.empty())
    {
        Refuse(response, 400, "the query parameter \"panoramaId\" is required");
        return;
    }
    Answer(response, [&] { return mStore.ListMarkers(panoramaId); });
}

void ListingServer::GetPanorama(const httplib::Request& request, httplib::Response& response)
{
    const std::string id = request.matches[1];
    Answer(response, [&] { return mStore.GetPanorama(id); });
}

// Must succeed before Run(), which listens on the socket bound here. With port 0 the return value
// is the only place the chosen port is told.
int ListingServer::Bind(const std::string& host, int port)
{
    if (port == 0)
    {
        return mServer->bind_to_any_port(host);
    }
    return mServer->bind_to_port(host, port) ? port : -1;
}

bool ListingServer::Run()
{
    // Serving is announced before the stop flag is read, and Stop() sets the flag before it reads
    // serving: whichever comes second sees the other.
    mServing = true;
    // A stop that came first counts as a normal end, so the result is true without listening. The
    // flag is never cleared: after Stop(), every later Run() returns at once.
    const bool served = mStopRequested ? true : mServer->listen_after_bind();
    mServing = false;
    return served;
}

void ListingServer::Stop()
{
    mStopRequested = true;
    // Between Run()'s check and the library's start of listening, a stop would be lost: wait for it.
    while (mServing && !mServer->is_running())
    {
        // If listening fails instead, Run() sets serving back to false and this loop ends too.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mServer->stop();
}

}  // namespace Quorvane::Host::Listing
