// A record board for the real-window test, on 127.0.0.1: every submission is taken, kept
// in a folder as it came, said to be pending once and then accepted in two places.
// Usage: pekorin_fake_board PORT_FILE FOLDER DELAY_MS (the port it listens on is written to
// PORT_FILE once it listens; FOLDER gets requests.txt, a line a request, and each body as
// body-N; a submission is answered DELAY_MS after it came).
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pekorin_fake_board PORT_FILE FOLDER DELAY_MS\n";
        return 2;
    }
    const std::string folder = argv[2];
    const int delayMs = std::atoi(argv[3]);
    std::mutex mutex;
    int bodies = 0;
    int asked = 0;
    httplib::Server server;
    server.set_tcp_nodelay(true);
    const auto log = [&](const httplib::Request& q) {
        std::ofstream(folder + "/requests.txt", std::ios::app)
            << q.method << " "
            << q.path
            // cpp-httplib has decoded the name's %XX already, as the board reads it.
            << " name=" << q.get_header_value("X-Pekorin-Name")
            << " key=" << q.get_header_value("X-Pekorin-Key")
            << " claim=" << q.get_header_value("X-Pekorin-Claim") << "\n";
    };
    server.Post("/api/submissions", [&](const httplib::Request& q, httplib::Response& a) {
        std::lock_guard<std::mutex> lock(mutex);
        log(q);
        std::ofstream(folder + "/body-" + std::to_string(++bodies), std::ios::binary) << q.body;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        a.status = 202;
        a.set_content(R"({"id":"w-)" + std::to_string(bodies) + R"(","status":"pending"})",
                      "application/json");
    });
    server.Get(R"(/api/submissions/([^/]+))", [&](const httplib::Request& q, httplib::Response& a) {
        std::lock_guard<std::mutex> lock(mutex);
        log(q);
        a.set_content(++asked % 2 == 1 ? R"({"status":"pending"})"
                                       : R"({"status":"accepted","places":[)"
                                         R"({"board":"solo","period":"week","place":2},)"
                                         R"({"board":"solo","period":"all","place":5}]})",
                      "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::cerr << "pekorin_fake_board: cannot listen on 127.0.0.1\n";
        return 1;
    }
    // Written whole under another name first: the test reads it as soon as it is there.
    const std::string portFile = argv[1];
    std::ofstream(portFile + ".new") << port << "\n";
    std::rename((portFile + ".new").c_str(), portFile.c_str());
    return server.listen_after_bind() ? 0 : 1;
}
