/*
 * Carries HTTP requests from callers to one worker thread and brings the outcomes back through the
 * engine's main-thread queue. Send checks a request, puts it with its task source into `incoming`
 * and wakes the worker. Run starts it as a curl transfer in `active`, and Finish builds the
 * response once curl reports the end. The mutex covers `incoming`, `orphans` and `stopping`, while
 * `active` is touched by the worker alone. On shutdown the worker answers everything left before
 * it is joined.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {
namespace {

std::atomic<bool> gKeepAlive{true};

void GlobalInit() {
    static std::once_flag once;
    // curl's global set-up has to come before its other calls; call_once lets clients built on
    // several threads share a single run of it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long Millis(double seconds) {
    // Rounds to the nearest millisecond: 0.25 gives 250 and 1.0006 gives 1001. Zero or less gives
    // 0, which curl reads as no limit for the whole exchange and as its own default for
    // connecting.
    return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000.0 + 0.5);
}

/// A request waiting for the worker, with where its outcome goes.
struct Pending {
    HttpRequest request;
    TaskSource<HttpResponse> source;
    // Weak, so a request still out does not keep the queue of a finished engine alive; Deliver
    // checks whether it still exists.
    std::weak_ptr<MainThreadQueue> queue;
};

/// A request the worker has handed to curl.
struct Transfer {
    Pending pending;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string reply;
    std::string statusLine;
    size_t limit = 0;
    // Set by OnBody so that Finish can tell an oversized reply from other write failures.
    bool overflow = false;
    // curl writes here while the transfer runs, so the buffer has to live as long as the easy
    // handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // A reply of exactly `limit` bytes still passes. The chunk that would exceed it is not stored
    // at all, so memory stays within the limit.
    if (t->reply.size() + n > t->limit) {
        t->overflow = true;
        return 0;  // aborts the transfer
    }
    t->reply.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // Keep the last status line (an interim 100 Continue may come first).
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        // Copied because curl's header data is valid only during the callback.
        t->statusLine = std::string(line);
    }
    return n;
}

/// The outcome of a request the client shut down before it finished.
HttpResponse Aborted(const std::string& url) {
    HttpResponse aborted;
    aborted.error = "aborted: the HTTP client shut down (" + url + ")";
    return aborted;
}

}  // namespace

struct HttpClient::Impl {
    Options options;
    CURLM* multi = nullptr;
    std::thread worker;

    mutable std::mutex mutex;
    std::vector<Pending> incoming;
    bool stopping = false;
    std::atomic<size_t> inFlight{0};
    // Completions whose engine is gone: released on the main thread (next Send or destruction),
    // never on the worker, since dropping a source may destroy waiting coroutine frames.
    std::vector<TaskSource<HttpResponse>> orphans;

    // A list, because curl holds the addresses of its elements and these must not move when
    // transfers are added or removed.
    std::list<Transfer> active;

    void Run();
    void Start(Pending pending);
    void Finish(std::list<Transfer>::iterator it, CURLcode code);
    void Release(Transfer& t);
    void Deliver(Pending& pending, HttpResponse response);
};

void HttpClient::Impl::Deliver(Pending& pending, HttpResponse response) {
    // Counted down before the result is posted, so InFlight can reach 0 while the task still waits
    // for the main thread.
    inFlight.fetch_sub(1);
    if (auto queue = pending.queue.lock()) {
        queue->Post([source = std::move(pending.source), response = std::move(response)]() mutable {
            source.SetResult(std::move(response));
        });
        return;
    }
    std::lock_guard lock(mutex);
    orphans.push_back(std::move(pending.source));
}

void HttpClient::Impl::Start(Pending pending) {
    // Placed in the list first, so the address given to curl below is the final one.
    auto& t = active.emplace_back();
    t.pending = std::move(pending);
    t.limit = options.maxReplyBytes;
    const HttpRequest& r = t.pending.request;

    CURL* easy = curl_easy_init();
    if (!easy) {
        HttpResponse failed;
        failed.error = "could not create a transfer";
        Deliver(t.pending, std::move(failed));
        active.pop_back();
        return;
    }
    t.easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Lets Run find the Transfer again from the handle in curl's completion message.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    // Keeps curl from using signals for time-outs, which would disturb a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     Millis(r.connectTimeoutSeconds.value_or(options.connectTimeoutSeconds)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(r.timeoutSeconds.value_or(options.timeoutSeconds)));
    if (!gKeepAlive.load()) {
        // The first option ignores pooled connections and the second keeps this one out of the
        // pool; either alone would still allow some reuse.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    if (r.method == HttpMethod::Put) {
        // POSTFIELDS makes curl send a body as for a POST, and the custom verb replaces only the
        // method name. The size is given explicitly, so zero bytes in the body do not end it. curl
        // keeps the pointer without copying, so the body must stay in `t.pending` until Release.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        // No "Expect: 100-continue" round trip for larger bodies.
        t.headers = curl_slist_append(t.headers, "Expect:");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (!r.headerName.empty()) {
        std::string header = r.headerName + ": " + r.headerValue;
        // curl_slist_append copies the text, so the local string may go out of scope.
        t.headers = curl_slist_append(t.headers, header.c_str());
    }
    if (t.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        // The last element is the transfer added above, since only this thread changes the list.
        // Finish erases it, so `t` must not be used afterwards.
        auto it = std::prev(active.end());
        Finish(it, CURLE_FAILED_INIT);
    }
}

void HttpClient::Impl::Finish(std::list<Transfer>::iterator it, CURLcode code) {
    Transfer& t = *it;
    HttpResponse response;
    const std::string& url = t.pending.request.url;
    // CURLE_OK means only that the exchange completed. A 404 also comes here: `ok` stays false,
    // the body is kept and the error is the status line with the address.
    if (code == CURLE_OK) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(t.reply);
        response.ok = response.status >= 200 && response.status <= 299;
        if (!response.ok) {
            response.error =
                t.statusLine.empty() ? "HTTP status " + std::to_string(response.status) : t.statusLine;
            response.error += " (" + url + ")";
        }
    } else if (t.overflow) {
        // Tested before the general case because curl reports the refused chunk as a mere write
        // error.
        response.error = "reply larger than " + std::to_string(t.limit) + " bytes (" + url + ")";
    } else {
        response.error = curl_easy_strerror(code);
        if (t.errorBuffer[0]) response.error += std::string(": ") + t.errorBuffer;
        response.error += " (" + url + ")";
    }
    // The handle refers to the body, header list and error buffer inside `t`, so it has to go
    // before the element is erased. The status was read above while the handle still existed.
    Release(t);
    Deliver(t.pending, std::move(response));
    active.erase(it);
}

void HttpClient::Impl::Release(Transfer& t) {
    if (t.easy) {
        // curl wants a handle taken out of the multi handle before it is cleaned up; the header
        // list is freed last because the handle refers to it.
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
    }
    curl_slist_free_all(t.headers);
}

void HttpClient::Impl::Run() {
    for (;;) {
        std::vector<Pending> batch;
        {
            std::lock_guard lock(mutex);
            // Leaves before taking a batch, so requests still in `incoming` are answered by the
            // shutdown code below.
            if (stopping) break;
            batch.swap(incoming);
        }
        // Started outside the lock: a failing Start calls Deliver, which may take the same mutex.
        for (auto& p : batch) Start(std::move(p));

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            // Read before Finish, which removes the handle and with it the message.
            CURLcode code = msg->data.result;
            // The search turns the stored address into the iterator that Finish needs for erasing.
            for (auto it = active.begin(); it != active.end(); ++it) {
                if (&*it == t) {
                    Finish(it, code);
                    break;
                }
            }
        }
        // Sleeps for up to a second unless a socket, a curl timer or a wakeup ends it sooner. A
        // wakeup sent just before this call is remembered, so a request queued since the swap does
        // not wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Shutting down: everything still out fails cleanly.
    while (!active.empty()) {
        Transfer& t = active.front();
        Release(t);
        Deliver(t.pending, Aborted(t.pending.request.url));
        active.pop_front();
    }
    std::vector<Pending> left;
    {
        std::lock_guard lock(mutex);
        // Nothing can be added after this swap, since Send tests `stopping` under the same mutex.
        left.swap(incoming);
    }
    for (auto& p : left) Deliver(p, Aborted(p.request.url));
}

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->options = options;
    impl_->multi = curl_multi_init();
    // Started last, because Run uses the options and the multi handle without a lock.
    impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    curl_multi_wakeup(impl_->multi);
    // The worker uses the multi handle until it ends, so the join has to come before the cleanup.
    if (impl_->worker.joinable()) impl_->worker.join();
    curl_multi_cleanup(impl_->multi);
    std::vector<TaskSource<HttpResponse>> orphans;
    {
        std::lock_guard lock(impl_->mutex);
        // Swapped out so that the sources are destroyed after the lock is released, on the thread
        // that destroys the client.
        orphans.swap(impl_->orphans);
    }
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

void HttpClient::SetDefaultKeepAlive(bool keepAlive) {
    gKeepAlive.store(keepAlive);
}
bool HttpClient::DefaultKeepAlive() {
    return gKeepAlive.load();
}

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
    // Declared outside the locked block so that sources swapped in below are dropped only on
    // return, with the mutex free.
    std::vector<TaskSource<HttpResponse>> orphans;
    Pending pending;
    pending.request = std::move(request);
    // Taken now because `pending`, and its source with it, moves to the worker's queue below.
    auto task = pending.source.GetTask();
    if (!Engine::Exists()) {
        HttpResponse refused;
        refused.error = "refused: no engine is running (" + pending.request.url + ")";
        pending.source.SetResult(std::move(refused));
        return task;
    }
    pending.queue = Engine::Get().QueueHandle();
    const auto& r = pending.request;
    // A line break in the added header would let the value smuggle further headers.
    if (r.headerName.find_first_of("\r\n:") != std::string::npos ||
        r.headerValue.find_first_of("\r\n") != std::string::npos) {
        HttpResponse refused;
        refused.error = "refused: bad header \"" + r.headerName + "\" (" + r.url + ")";
        pending.source.SetResult(std::move(refused));
        return task;
    }
    bool accepted = false;
    {
        std::lock_guard lock(impl_->mutex);
        orphans.swap(impl_->orphans);
        if (!impl_->stopping) {
            // Raised before the worker can see the request; otherwise Deliver could count down
            // first and wrap the unsigned counter.
            impl_->inFlight.fetch_add(1);
            impl_->incoming.push_back(std::move(pending));
            accepted = true;
        }
    }
    if (!accepted) {
        // `pending` is still intact here, as it is moved from only when accepted.
        pending.source.SetResult(Aborted(pending.request.url));
        return task;
    }
    curl_multi_wakeup(impl_->multi);
    return task;
}

Task<HttpResponse> HttpClient::Get(std::string url) {
    HttpRequest r;
    r.method = HttpMethod::Get;
    r.url = std::move(url);
    return Send(std::move(r));
}

Task<HttpResponse> HttpClient::Put(std::string url, std::string body, std::string headerName,
                                   std::string headerValue) {
    HttpRequest r;
    r.method = HttpMethod::Put;
    r.url = std::move(url);
    r.body = std::move(body);
    r.headerName = std::move(headerName);
    r.headerValue = std::move(headerValue);
    return Send(std::move(r));
}

size_t HttpClient::InFlight() const {
    return impl_->inFlight.load();
}
const HttpClient::Options& HttpClient::GetOptions() const {
    return impl_->options;
}

}  // namespace eng
