/*
 * Runs the server as a program: reads the command line, starts the server with its console on
 * standard output, prints its address and sleeps until a signal asks it to end. Leaving the block
 * then runs the server's destructor. A failed start prints its reason and exits with 1.
 */
#include <signal.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "framework/settings/configuration_controller.h"
#include "server/local_server.h"

int main(int argc, char** argv) {
  // Where the game's shipped configuration looks for a server.
  constexpr int kDefaultPort = 8750;

  velmora::LocalServer::Options options;
  options.port = kDefaultPort;
  // The server never drops its records by itself, so one left running would keep every request it
  // admitted.
  options.record = false;
  options.console = [](const std::string& line) { std::cout << line << std::endl; };

  CLI::App app("A stand-in for Velmora's game and resource servers, on loopback. Its first line is its address.");
  app.add_option("--data", options.dataFolder, "Where accounts and profiles are kept; without it, in memory");
  app.add_option("--port", options.port, "The port; 0 takes a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--answers", options.answerFolder, "The folder of configurations, mail, coupons and schedules");
  app.add_option("--resources", options.resourceFolder, "The resource tree");
  bool beta = false;
  app.add_flag("--beta", beta, "Speak with the beta secret, as a tester's build does");
  CLI11_PARSE(app, argc, argv);
  if (beta) options.secret = velmora::ConfigurationController::Instance().API_Server_Secret_Beta;

  // Blocked before the server's threads start, so that only the wait below hears them.
  sigset_t endings;
  sigemptyset(&endings);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endings, signal);
  // Threads inherit the mask, and sigwait() needs these signals blocked, or their default action
  // would end the process without the destructor.
  pthread_sigmask(SIG_BLOCK, &endings, nullptr);

  try {
    const velmora::LocalServer server(options);
    std::cout << server.Url() << std::endl;
    int signal = 0;
    sigwait(&endings, &signal);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "velmora-server: " << error.what() << '\n';
    return 1;
  }
}
