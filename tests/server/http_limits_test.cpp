// What a client can and cannot make the server do: paths and methods, sizes,
// connection caps, slow clients, the server day.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <poll.h>
#include <thread>
#include <vector>

#include "server/day_clock.h"
#include "tests/server/server_fixture.h"
#include "tests/support/headless.h"

namespace {
// Tests set limits before calling Start, because Start is where limits are handed to the
// RankingServer constructor. Each test gets its own TempDir, so every HttpLimits test starts on an
// empty SQLite file.
class HttpLimits : public ::testing::Test {
 protected:
  // Binding to port 0 lets the system choose a free loopback port, which Port then reports. A
  // failed Start is recorded by EXPECT_EQ, but the port is still returned, so the test carries on
  // and fails later.
  uint16_t Start() {
    std::string error;
    store_ = OpenSqliteStore(dir_.File("ranking.db"), &error);
    server_ = std::make_unique<RankingServer>(*store_, limits, nullptr);
    EXPECT_EQ(server_->Start({"127.0.0.1", 0}, &error), 0) << error;
    return server_->Port();
  }
  ServerLimits limits;
  TempDir dir_;
  std::unique_ptr<RankingStore> store_;
  // server_ is declared after store_, so it is destroyed first, while the store it was built on
  // still exists; dir_ outlives both.
  std::unique_ptr<RankingServer> server_;
};

// True when the server closes fd within seconds (reading whatever it sends).
bool ClosedWithin(int fd, double seconds) {
  // Each poll waits at most 50 ms, so the deadline is checked often; for 3.0 seconds that is about
  // 60 rounds. Data that arrives is read and dropped. Only recv returning 0 (an orderly close) or
  // an error counts as closed; a poll that times out just loops.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  char buffer[512];
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) == 1 && recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
  }
  return false;
}

// The time covers connecting, sending and reading until the server closes, because Exchange reads
// until the connection ends.
double RequestMs(uint16_t port) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Exchange(port, "GET /day.php HTTP/1.0\r\n\r\n").status, 200);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(HttpLimits, AnswersTheTwoPathsInBothRequestForms) {
  const uint16_t port = Start();
  const std::string authority = "127.0.0.1:" + std::to_string(port);
  // Each case pairs a raw request with its expected status. In the third case, substr(4) strips
  // "GET " from a submission request, so its "/dhqr/rankb.php?..." target follows the authority
  // and becomes an absolute-form submission.
  struct Case {
    std::string request;
    int status;
  } const cases[] = {
      {"GET /day.php HTTP/1.0\r\n\r\n", 200},
      {"GET http://" + authority + "/day.php HTTP/1.0\r\n\r\n", 200},
      {"GET http://" + authority + SubmissionRequest(1, 5, "a").substr(4), 200},
      {"GET /index.html HTTP/1.0\r\n\r\n", 404},
      {"POST /day.php HTTP/1.0\r\nContent-Length: 0\r\n\r\n", 405},
  };
  // Every request uses a new connection, so one case's outcome cannot affect the next.
  for (const Case& c : cases) EXPECT_EQ(Exchange(port, c.request).status, c.status) << c.request;
  // cases[1] is the absolute-form day request; its body must be the day answer as well as its
  // status.
  EXPECT_TRUE(Exchange(port, cases[1].request).body.starts_with("#DAY="));
}

// Every request up to the limit is answered whatever its shape, and what is
// larger gets a clean refusal, never a silent close.
TEST_F(HttpLimits, OversizedRequestsAreRefusedWithAStatus) {
  const uint16_t port = Start();
  // The fixed text is 26 bytes (13 before the fill and 13 after it), so line(8300, 'a') is 8270
  // fill bytes plus 26, or 8296 bytes. bytes must be at least 30.
  auto line = [](size_t bytes, char fill) {  // a request of about that many bytes
    return "GET /day.php?" + std::string(bytes - 30, fill) + " HTTP/1.0\r\n\r\n";
  };
  // Each header line is "X-i: " plus the value plus CRLF. headers(8, 1030) gives 8 lines of 1037
  // bytes, plus a 23-byte request line and the final CRLF: 8321 bytes.
  auto headers = [](int count, size_t valueBytes) {
    std::string request = "GET /day.php HTTP/1.0\r\n";
    for (int i = 0; i < count; ++i) request += "X-" + std::to_string(i) + ": " + std::string(valueBytes, 'v') + "\r\n";
    return request + "\r\n";
  };
  struct Case {
    const char* what;
    std::string request;
    int status;
  } const cases[] = {
      {"7.5 KB line", line(7500, 'a'), 200},
      {"8.1 KB line", line(8100, 'a'), 200},
      {"8.1 KB of separators", line(8100, '&'), 200},
      {"8.3 KB line", line(8300, 'a'), 414},
      {"20 KB line", line(20000, 'a'), 414},
      {"100 KB line", line(100000, 'a'), 414},
      {"40 header lines", headers(40, 1), 431},
      {"8.3 KB of headers", headers(8, 1030), 431},
      {"2000 header lines", headers(2000, 1), 431},
      {"a body", "GET /day.php HTTP/1.0\r\nContent-Length: 5\r\n\r\nhello", 413},
  };
  for (const Case& c : cases) {
    const RawReply reply = Exchange(port, c.request);
    EXPECT_EQ(reply.status, c.status) << c.what;
    // The day text appears exactly when the status is 200, so a refusal never carries an answer.
    EXPECT_EQ(reply.body.find("#DAY=") != std::string::npos, c.status == 200) << c.what;
  }
  // A submission just under the limit is stored and answered, once.
  const std::string submission = SubmissionRequest(9, 900, "pad");
  // Inserts "pad=" plus 7900 'x' and "&" right after '?', so the original parameters follow
  // unchanged. The one-entry reply shows the extra parameter is ignored and the entry is stored a
  // single time.
  const size_t query = submission.find('?') + 1;
  const std::string padded =
      submission.substr(0, query) + "pad=" + std::string(7900, 'x') + "&" + submission.substr(query);
  EXPECT_EQ(Exchange(port, padded).body, "$900,pad,P1");
}

TEST_F(HttpLimits, OnlyLiveConnectionsCountTowardsAnAddresssCap) {
  const uint16_t port = Start();  // 16 an address
  std::vector<std::thread> clients;
  std::atomic<int> answered{0};
  for (int i = 0; i < 16; ++i)
    clients.emplace_back([&] {
      for (int n = 0; n < 25; ++n) answered += Exchange(port, "GET /day.php HTTP/1.0\r\n\r\n", "127.0.0.9").status == 200;
    });
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(answered, 16 * 25);
}

TEST_F(HttpLimits, AConnectionOverTheCapIsToldToComeBack) {
  limits.connectionsPerAddress = 4;
  const uint16_t port = Start();
  std::vector<int> held;
  // The four held sockets send nothing. The 100 ms pause gives the server time to accept them
  // before the fifth connection arrives.
  for (int i = 0; i < 4; ++i) held.push_back(ConnectFrom(port, "127.0.0.7"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const RawReply extra = Exchange(port, "GET /day.php HTTP/1.0\r\n\r\n", "127.0.0.7");
  EXPECT_EQ(extra.status, 503);
  EXPECT_NE(extra.headers.find("Retry-After: "), std::string::npos) << extra.headers;
  EXPECT_EQ(Exchange(port, "GET /day.php HTTP/1.0\r\n\r\n", "127.0.0.8").status, 200);
  for (int fd : held) close(fd);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Exchange(port, "GET /day.php HTTP/1.0\r\n\r\n", "127.0.0.7").status, 200);
}

TEST_F(HttpLimits, ConnectionTimeIsCappedEvenForBusyClients) {
  limits.connectionSeconds = 1;
  const uint16_t port = Start();
  const int fd = ConnectFrom(port, nullptr);
  std::atomic<bool> stop{false};
  // Sending one byte every 100 ms keeps the connection busy without ever completing a request.
  // Only the one-second total time limit can end it, hence the 3-second margin. MSG_NOSIGNAL keeps
  // a send after the close from raising SIGPIPE.
  std::thread trickle([&] {  // never idle, never finished
    while (!stop) {
      send(fd, "G", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  EXPECT_TRUE(ClosedWithin(fd, 3.0));
  stop = true;
  trickle.join();
  close(fd);
}

TEST_F(HttpLimits, FiftySlowClientsDoNotDelayOthers) {
  const uint16_t port = Start();
  double before = 0;
  // The baseline is the slowest of five day requests made with no other load.
  for (int i = 0; i < 5; ++i) before = std::max(before, RequestMs(port));
  // 50 clients from 50 addresses, each sending one byte of a request a second.
  std::vector<int> slow;
  for (int i = 1; i <= 50; ++i) slow.push_back(ConnectFrom(port, ("127.0.1." + std::to_string(i)).c_str()));
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    const std::string request = "GET /day.php HTTP/1.0\r\n\r\n";
    for (size_t byte = 0; !stop && byte < request.size(); ++byte) {
      for (int fd : slow) send(fd, &request[byte], 1, MSG_NOSIGNAL);
      // The one-second gap between bytes is slept in 100 ms steps, so stop ends the thread
      // quickly.
      for (int t = 0; t < 10 && !stop; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // After 1.2 s every slow client has sent two bytes and is mid-request while the timed requests
  // run.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  double during = 0;
  for (int i = 0; i < 5; ++i) during = std::max(during, RequestMs(port));
  stop = true;
  sender.join();
  for (int fd : slow) close(fd);
  // The slowest request under load may exceed the unloaded slowest by less than 100 ms.
  EXPECT_LT(during - before, 100.0) << "before " << before << " ms, during " << during << " ms";
}

// 86400 * 3 + 3661 is 01:01:01 on day 3 in UTC. In Tokyo, day 3 plus 15 h UTC is local midnight of
// day 4, so seconds is 0.
TEST(DayClock, WholeDaysInTheChosenZone) {
  ASSERT_EQ(SetDayZone("UTC"), 0);
  int32_t day, seconds;
  ServerDay(86400 * 3 + 3661, &day, &seconds);
  EXPECT_EQ(day, 3);
  EXPECT_EQ(seconds, 3661);
  ASSERT_EQ(SetDayZone("Asia/Tokyo"), 0);  // UTC+9: 15:00 UTC is already the next day
  ServerDay(86400 * 3 + 15 * 3600, &day, &seconds);
  EXPECT_EQ(day, 4);
  EXPECT_EQ(seconds, 0);
  for (const char* bad : {"", "Nowhere/City", "../etc/passwd", "/etc/localtime", "UTC;rm"})
    EXPECT_EQ(SetDayZone(bad), -1) << bad;
  // Puts the zone back to UTC for tests that run after this one.
  SetDayZone("UTC");
}
}  // namespace
