/*
 * Holds the settings and results of one transfer and carries it through its states. Send() hands
 * the request to the NetworkSession, which feeds header lines, body data and progress back into
 * it. Finish() then settles the status, body and error text and runs the completion callback last.
 * A request is good for one run, because Send() acts only in the Created state.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/net/HttpStatus.h"
#include "engine/net/NetworkSession.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"

namespace Quorvane::Engine {

namespace {

// The size check has to come first, because std::equal reads as many characters from b as a holds.
bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string text)
{
    const auto notSpace = [](unsigned char c) { return std::isspace(c) == 0; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Create(HttpMethod method, std::string url)
{
    return std::make_shared<WebRequest>(method, std::move(url));
}

WebRequest::WebRequest(HttpMethod method, std::string url) : mMethod(method), mUrl(std::move(url)) {}

WebRequest::~WebRequest() = default;

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value)
{
    const auto unsafe = [](const std::string& text) {
        // The explicit length keeps the NUL in the set; a plain literal would end there and leave
        // it unchecked.
        return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
    };
    if (name.empty() || unsafe(name) || unsafe(value) || name.find(':') != std::string::npos)
    {
        Log::Warning(
            "[WebRequest] Header refused: its name or value holds a line break, a NUL or a colon in the "
            "name; the request will fail");
        // The first reason is kept, and a valid header set later does not clear it.
        if (mRefusal.empty())
        {
            mRefusal = "Header refused: its name or value holds a line break, a NUL or a colon in the name";
        }
        return;
    }
    for (auto& header : mRequestHeaders)
    {
        if (EqualsNoCase(header.first, name))
        {
            header.second = value;
            return;
        }
    }
    mRequestHeaders.emplace_back(name, value);
}

void WebRequest::AddFormField(std::string name, std::string value)
{
    mFormFields.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetRawBody(std::string body)
{
    mRawBody = std::move(body);
    // The flag tells an empty raw body from none at all.
    mHasRawBody = true;
}

void WebRequest::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total)
{
    mConnectTimeout = connect;
    mTotalTimeout = total;
}

void WebRequest::Send()
{
    if (mState != WebRequestState::Created)
    {
        return;
    }
    // With no player the request fails on the spot, so the callback runs inside Send() here.
    if (Runtime::Current() == nullptr)
    {
        Finish(WebRequestState::Failed, 0, "No player is running to send the request");
        return;
    }
    // Leaving Created before the session is called makes a second Send() a no-op. From here on
    // shared_from_this() needs a shared_ptr owner, which Create() provides.
    mState = WebRequestState::InProgress;
    if (!mRefusal.empty())
    {
        NetworkSession::Instance().FailLater(shared_from_this(), mRefusal);
        return;
    }
    NetworkSession::Instance().Start(shared_from_this());
}

void WebRequest::Abort()
{
    if (mState == WebRequestState::InProgress && Runtime::Current() != nullptr)
    {
        NetworkSession::Instance().Abort(*this);
    }
    else if (mState == WebRequestState::Created)
    {
        // The session has not been given this request, so it ends here and the callback runs
        // inside this call.
        Finish(WebRequestState::Aborted, 0, "Request aborted");
    }
}

bool WebRequest::IsDone() const
{
    return mState == WebRequestState::Completed || mState == WebRequestState::Failed ||
           mState == WebRequestState::Aborted;
}

bool WebRequest::IsSuccess() const
{
    if (mState != WebRequestState::Completed)
    {
        return false;
    }
    // A file read answers with status 0, which the range below would reject.
    if (mUrl.rfind("file:", 0) == 0)
    {
        return true;
    }
    return (mStatusCode >= 200 && mStatusCode <= 299) || mStatusCode == 304;
}

std::string WebRequest::GetResponseHeader(const std::string& name) const
{
    for (const auto& header : mResponseHeaders)
    {
        if (EqualsNoCase(header.first, name))
        {
            return header.second;
        }
    }
    return {};
}

float WebRequest::GetProgress() const
{
    if (IsDone())
    {
        return 1.0f;
    }
    // An unknown size must not reach the division. With 512 of 2048 bytes the result is 0.25.
    if (mDownloadTotal <= 0)
    {
        return 0.0f;
    }
    return std::clamp(static_cast<float>(mDownloadNow) / static_cast<float>(mDownloadTotal), 0.0f, 1.0f);
}

void WebRequest::OnHeaderLine(const char* data, std::size_t size)
{
    mTransferred += size;
    std::string line = Trim(std::string(data, size));
    if (line.rfind("HTTP/", 0) == 0)
    {
        // In "HTTP/1.1 404 Not Found" the number is read from index 9. Without a space, npos + 1
        // wraps to 0, so atoi starts at the "H" and gives 0.
        mLastStatus = std::atoi(line.c_str() + std::min(line.size(), line.find(' ') + 1));
        // A new status line (after a redirect or an interim answer) starts a new header block.
        mResponseHeaders.clear();
        const std::size_t codeStart = line.find(' ');
        // The message follows the second space. "HTTP/2 200" has none, so the message stays empty
        // and Finish() fills in a phrase for a completed response.
        const std::size_t messageStart =
            codeStart == std::string::npos ? codeStart : line.find(' ', codeStart + 1);
        mStatusMessage =
            messageStart == std::string::npos ? std::string() : Trim(line.substr(messageStart + 1));
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos)
    {
        mResponseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

bool WebRequest::OnBodyData(const char* data, std::size_t size)
{
    // A chunk that would pass the limit is refused whole, while a body that fills it exactly is
    // accepted.
    if (mBody.size() + size > mMaxBodyBytes)
    {
        mBodyTooLarge = true;
        return false;
    }
    mTransferred += size;
    mBody.append(data, size);
    return true;
}

void WebRequest::OnProgress(std::int64_t downloadTotal, std::int64_t downloadNow, std::int64_t uploadNow)
{
    // Only the increase counts: 500 then 800 adds 300, and a counter that starts over subtracts
    // nothing. Received bytes are counted in OnHeaderLine() and OnBodyData(), so adding
    // downloadNow here would count them twice.
    if (uploadNow > mUploadNow)
    {
        mTransferred += static_cast<std::uint64_t>(uploadNow - mUploadNow);
    }
    mDownloadTotal = downloadTotal;
    mDownloadNow = downloadNow;
    mUploadNow = uploadNow;
}

void WebRequest::Finish(WebRequestState state, long statusCode, std::string error)
{
    mState = state;
    mStatusCode = statusCode;
    if (mBodyTooLarge)
    {
        error = "Response body is larger than " + std::to_string(mMaxBodyBytes) + " bytes";
    }
    if (!mCutShort.empty())
    {
        state = WebRequestState::Failed;
        statusCode = 0;
        error = mCutShort;
    }
    if (state == WebRequestState::Completed)
    {
        if (mStatusMessage.empty())
        {
            mStatusMessage = HttpStatus::ReasonPhrase(statusCode);
        }
        if (statusCode >= 400)
        {
            error = "HTTP " + std::to_string(statusCode) + " " + mStatusMessage;
        }
    }
    else
    {
        // Partial data is dropped, whereas a completed answer with an error status keeps its body.
        mBody.clear();
    }
    mError = std::move(error);
    if (mOnComplete)
    {
        // Moved out first: the callback may replace it or drop the last owner of this request.
        CompletionCallback callback = std::move(mOnComplete);
        mOnComplete = nullptr;
        // No member may be touched after this call, since the request may be gone by then.
        callback(*this);
    }
}

}  // namespace Quorvane::Engine
