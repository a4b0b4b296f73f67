// Live data from a real Prometheus server (the distribution's), started on
// 127.0.0.1 with a configuration that scrapes a metrics page this test
// serves on another loopback port. Both are bounded in time and stopped at
// the end.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/loop.h"
#include "doc/document.h"
#include "doc/props.h"
#include "live/source.h"
#include "live/state.h"
#include "panels/statusbar.h"
#include "support/fixture.h"
#include "test_livedoc.h"
#include "view/liveview.h"

using namespace livedoc;

namespace {

using clk = std::chrono::steady_clock;

// A listening socket on 127.0.0.1 with a port of the system's choice.
int listenloopback(int *port)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(s, (sockaddr *)&a, sizeof a) != 0 || listen(s, 16) != 0) {
        close(s);
        return -1;
    }
    socklen_t len = sizeof a;
    getsockname(s, (sockaddr *)&a, &len);
    *port = ntohs(a.sin_port);
    return s;
}

// A free loopback port for the server to take (it binds it itself).
int freeport()
{
    int port = 0, s = listenloopback(&port);
    close(s);
    return port;
}

// The metrics page, served to every request until stop().
class metricspage {
public:
    bool start()
    {
        fd = listenloopback(&port);
        if (fd < 0)
            return false;
        server = std::thread([this] { serve(); });
        return true;
    }
    void set(const std::string &b)
    {
        std::lock_guard<std::mutex> held(lock);
        body = b;
    }
    void stop()
    {
        stopping = true;
        if (server.joinable())
            server.join();
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    ~metricspage() { stop(); }
    int port = 0;

private:
    void serve()
    {
        while (!stopping) {
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            int c = accept(fd, nullptr, nullptr);
            if (c < 0)
                continue;
            answer(c);
            close(c);
        }
    }
    void answer(int c)
    {
        std::string req;
        char buf[2048];
        pollfd p = {c, POLLIN, 0};
        while (req.find("\r\n\r\n") == std::string::npos && poll(&p, 1, 1000) > 0) {
            ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0)
                break;
            req.append(buf, (size_t)n);
        }
        std::string b;
        {
            std::lock_guard<std::mutex> held(lock);
            b = body;
        }
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; version=0.0.4\r\nContent-Length: " +
                           std::to_string(b.size()) + "\r\nConnection: close\r\n\r\n";
        std::string all = head + b;
        for (size_t off = 0; off < all.size();) {
            ssize_t n = write(c, all.data() + off, all.size() - off);
            if (n <= 0)
                break;
            off += (size_t)n;
        }
    }
    int fd = -1;
    std::atomic<bool> stopping{false};
    std::thread server;
    std::mutex lock;
    std::string body;
};

// The distribution's server as a child process, killed at the end.
class promserver {
public:
    bool start(const std::string &dir, int target)
    {
        port = freeport();
        writefile(dir + "/prometheus.yml", "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                                           "scrape_configs:\n  - job_name: net\n    static_configs:\n"
                                           "      - targets: ['127.0.0.1:" + std::to_string(target) + "']\n");
        std::string cfg = "--config.file=" + dir + "/prometheus.yml", data = "--storage.tsdb.path=" + dir + "/data";
        std::string listen = "--web.listen-address=127.0.0.1:" + std::to_string(port);
        std::string log = dir + "/prometheus.log";
        pid = fork();
        if (pid == 0) {
            int f = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(f, 1);
            dup2(f, 2);
            execl("/usr/bin/prometheus", "prometheus", cfg.c_str(), data.c_str(), listen.c_str(),
                  "--log.level=warn", (char *)nullptr);
            _exit(127);
        }
        return pid > 0;
    }
    void stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; i++)
            usleep(50000);
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~promserver() { stop(); }
    std::string url() const { return "prometheus:http://127.0.0.1:" + std::to_string(port); }
    int port = 0;
    pid_t pid = -1;
};

// The triangle with a query for each device, and for the links core-edge
// (one each way), core-dead (one for both ways) and edge-dead (one the
// server refuses).
void buildqueried()
{
    buildtriangle();
    setprop(curmap, T_OBJECT, 0, "live.query", "device_up{dev=\"core\"}");
    setprop(curmap, T_OBJECT, 1, "live.query", "device_up{dev=\"edge\"}");
    setprop(curmap, T_OBJECT, 2, "live.query", "device_up{dev=\"dead\"}");
    setprop(curmap, T_LINK, 0, "live.query.out", "link_load{link=\"ce\",dir=\"out\"}");
    setprop(curmap, T_LINK, 0, "live.query.in", "link_load{link=\"ce\",dir=\"in\"}");
    setprop(curmap, T_LINK, 1, "live.query", "link_load{link=\"cd\"} / 100");
    setprop(curmap, T_LINK, 2, "live.query", "rate(link_load[");
    setmod(FALSE);
}

const char *metrics =
    "# TYPE device_up gauge\n"
    "device_up{dev=\"core\"} 1\ndevice_up{dev=\"edge\"} 1\ndevice_up{dev=\"dead\"} 0\n"
    "# TYPE link_load gauge\n"
    "link_load{link=\"ce\",dir=\"out\"} 0.8\nlink_load{link=\"ce\",dir=\"in\"} 0.3\n"
    "link_load{link=\"cd\"} 5\n";

int devicestate(int i)
{
    livelook_t k;
    return livedevice(curmap, i, &k) ? k.state : -1;
}

bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Handles the events that come, as the loop does; returns the longest time
// one handler took, in seconds.
double handleuntil(clk::time_point deadline, bool (*done)())
{
    double slowest = 0;
    while (clk::now() < deadline && !done()) {
        if (!SDL_PollEvent(&event)) {
            usleep(10000);
            continue;
        }
        auto t0 = clk::now();
        dispatchevent();
        slowest = std::max(slowest, std::chrono::duration<double>(clk::now() - t0).count());
    }
    return slowest;
}

TEST(LivePrometheus, QueriesColourTheMapAndAStoppedServerTurnsItStale)
{
    std::string dir = makescratchdir();
    metricspage page;
    page.set(metrics);
    ASSERT_TRUE(page.start());
    promserver prom;
    ASSERT_TRUE(prom.start(dir, page.port));
    buildqueried();
    char err[LIVEMESSAGELEN];
    ASSERT_EQ(setlivesource(prom.url().c_str(), err, sizeof err), 0) << err;
    liveon = TRUE;
    liveshown = TRUE;
    liveinterval = 1;

    // The server is up and has scraped the page once its answers hold the devices.
    auto deadline = clk::now() + std::chrono::seconds(30);
    while (clk::now() < deadline) {
        if (readlivenow(err, sizeof err) == 0 && devicestate(0) == LS_UP)
            break;
        usleep(200000);
    }
    ASSERT_EQ(devicestate(0), LS_UP) << err << "\n" << readall(dir + "/prometheus.log");
    EXPECT_EQ(devicestate(1), LS_UP);
    EXPECT_EQ(devicestate(2), LS_DOWN);
    SDL_Color a, b;
    int style;
    ASSERT_TRUE(livelinklook(0, &a, &b, &style));
    EXPECT_TRUE(same(a, loadcolour[4]));  // 0.8 leaving core
    EXPECT_TRUE(same(b, loadcolour[2]));  // 0.3 coming back
    ASSERT_TRUE(livelinklook(1, &a, &b, &style));
    EXPECT_TRUE(same(a, loadcolour[1]) && same(b, loadcolour[1]));  // 5 / 100
    EXPECT_FALSE(livelinklook(2, &a, &b, &style));  // refused: drawn as it is
    EXPECT_FALSE(livestale);

    // Answers that are no data: each round fails whole with its reason.
    std::string server = "http://127.0.0.1:" + std::to_string(prom.port);
    std::string pageurl = "http://127.0.0.1:" + std::to_string(page.port);
    struct {
        std::string base, error;
    } failures[] = {
        {server + "/elsewhere", server + "/elsewhere answered HTTP 404"},
        {pageurl, "query 'device_up{dev=\"core\"}' failed (byte 1: not valid JSON)"},
    };
    for (const auto &f : failures) {
        ASSERT_EQ(setlivesource(("prometheus:" + f.base).c_str(), err, sizeof err), 0) << err;
        EXPECT_EQ(readlivenow(err, sizeof err), -1) << f.base;
        EXPECT_EQ(std::string(err), f.error);
    }
    ASSERT_EQ(setlivesource(prom.url().c_str(), err, sizeof err), 0) << err;

    // The running program: the thread asks every second, the loop takes the rounds.
    ASSERT_EQ(startlivewatch(err, sizeof err), 0) << err;
    clearlive();
    statustext[0] = '\0';
    page.set("device_up{dev=\"core\"} 0\ndevice_up{dev=\"edge\"} 1\ndevice_up{dev=\"dead\"} 1\n"
             "link_load{link=\"ce\",dir=\"out\"} 0.05\nlink_load{link=\"ce\",dir=\"in\"} 1.5\n"
             "link_load{link=\"cd\"} 90\n");
    double slowest = handleuntil(clk::now() + std::chrono::seconds(20),
                                 [] { return devicestate(0) == LS_DOWN && devicestate(2) == LS_UP; });
    ASSERT_EQ(devicestate(0), LS_DOWN);
    ASSERT_TRUE(livelinklook(0, &a, &b, &style));
    EXPECT_TRUE(same(a, loadcolour[1]));
    EXPECT_TRUE(same(b, loadcolour[5]));
    ASSERT_TRUE(livelinklook(1, &a, &b, &style));
    EXPECT_TRUE(same(a, loadcolour[4]));
    // The refused query is named once, in red.
    EXPECT_NE(std::string(statustext).find("Live data: query 'rate(link_load[' failed (query error: "),
              std::string::npos) << statustext;
    EXPECT_FALSE(livestale);
    EXPECT_FALSE(modified);

    // Stopping the server: the next round cannot reach it; the data stays, grey.
    prom.stop();
    slowest = std::max(slowest, handleuntil(clk::now() + std::chrono::seconds(10), [] { return livestale != 0; }));
    EXPECT_TRUE(livestale);
    EXPECT_EQ(devicestate(0), LS_DOWN);
    ASSERT_TRUE(livelinklook(0, &a, &b, &style));
    EXPECT_TRUE(same(a, stalecolour) && same(b, stalecolour));
    EXPECT_NE(std::string(statustext).find("Live data: cannot reach http://127.0.0.1:"), std::string::npos)
        << statustext;
    char field[LIVEFIELDLEN];
    livefield((long long)time(nullptr), field, sizeof field);
    EXPECT_EQ(std::string(field).rfind("Live data is stale (updated ", 0), 0u) << field;
    // The network is asked in the thread: no handler waited for it.
    EXPECT_LT(slowest, 0.2);
    stoplivewatch();
    page.stop();
    liveon = FALSE;
    livekind = 0;
    liveinterval = DEFAULTINTERVAL;
}

}  // namespace
