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
class HttpLimits : public ::testing::Test {
 protected:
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
  std::unique_ptr<RankingServer> server_;
};

// True when the server closes fd within seconds (reading whatever it sends).
bool ClosedWithin(int fd, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  char buffer[512];
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) == 1 && recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
  }
  return false;
}

double RequestMs(uint16_t port) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Exchange(port, "GET /day.php HTTP/1.0\r\n\r\n").status, 200);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(HttpLimits, AnswersTheTwoPathsInBothRequestForms) {
  const uint16_t port = Start();
  const std::string authority = "127.0.0.1:" + std::to_string(port);
  struct Case {
    std::string request;
    int status;
  } const cases[] = {
      {"GET /day.php HTTP/1.0\r\n\r\n", 200},
      {"GET http://" + authority + "/day.php HTTP/1.0\r\n\r\n", 200},
      {"GET http://" + authority + SubmissionRequest(1, 5, "a").substr(4), 200},
      {"GET /index.html HTTP/1.0\r\n\r\n", 404},
      {"POST /day.php HTTP/1.0\r\nContent-Length: 0\r\n\r\n", 405},
      {"GET /day.php HTTP/1.0\r\nContent-Length: 5\r\n\r\nhello", 413},
  };
  for (const Case& c : cases) EXPECT_EQ(Exchange(port, c.request).status, c.status) << c.request;
  EXPECT_TRUE(Exchange(port, cases[1].request).body.starts_with("#DAY="));
}

TEST_F(HttpLimits, OversizedRequestsAreRefused) {
  const uint16_t port = Start();
  std::string manyHeaders = "GET /day.php HTTP/1.0\r\n";
  for (int i = 0; i < 40; ++i) manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
  EXPECT_EQ(Exchange(port, manyHeaders + "\r\n").status, 431);
  const RawReply huge = Exchange(port, "GET /day.php?" + std::string(20000, 'a') + " HTTP/1.0\r\n\r\n");
  EXPECT_NE(huge.status, 200);
  EXPECT_EQ(huge.body.find("#DAY="), std::string::npos);
}

TEST_F(HttpLimits, ConnectionsPerAddressAreCapped) {
  limits.connectionsPerAddress = 4;
  const uint16_t port = Start();
  std::vector<int> held;
  for (int i = 0; i < 4; ++i) held.push_back(ConnectFrom(port, "127.0.0.7"));
  const int extra = ConnectFrom(port, "127.0.0.7");
  EXPECT_TRUE(ClosedWithin(extra, 1.0));
  EXPECT_EQ(Exchange(port, "GET /day.php HTTP/1.0\r\n\r\n", "127.0.0.8").status, 200);
  for (int fd : held) close(fd);
  close(extra);
}

TEST_F(HttpLimits, ConnectionTimeIsCappedEvenForBusyClients) {
  limits.connectionSeconds = 1;
  const uint16_t port = Start();
  const int fd = ConnectFrom(port, nullptr);
  std::atomic<bool> stop{false};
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
  for (int i = 0; i < 5; ++i) before = std::max(before, RequestMs(port));
  // 50 clients from 50 addresses, each sending one byte of a request a second.
  std::vector<int> slow;
  for (int i = 1; i <= 50; ++i) slow.push_back(ConnectFrom(port, ("127.0.1." + std::to_string(i)).c_str()));
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    const std::string request = "GET /day.php HTTP/1.0\r\n\r\n";
    for (size_t byte = 0; !stop && byte < request.size(); ++byte) {
      for (int fd : slow) send(fd, &request[byte], 1, MSG_NOSIGNAL);
      for (int t = 0; t < 10 && !stop; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  double during = 0;
  for (int i = 0; i < 5; ++i) during = std::max(during, RequestMs(port));
  stop = true;
  sender.join();
  for (int fd : slow) close(fd);
  EXPECT_LT(during - before, 100.0) << "before " << before << " ms, during " << during << " ms";
}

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
  SetDayZone("UTC");
}
}  // namespace
