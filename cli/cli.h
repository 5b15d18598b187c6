// tessel-cli: the batch front end. Each command lives in a file of its own and registers itself
// with TESSEL_CLI_COMMAND; `dump` asks the registered dumpers which of them knows a file.
//
// Exit status: 0 done, 1 the system refused (a message was shown), 2 wrong usage or unreadable
// input.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

enum ExitCode : int { EXIT_DONE = 0, EXIT_REFUSED = 1, EXIT_USAGE = 2 };

// What every command gets: its arguments (after the command name) and the global options.
struct Invocation {
  std::vector<std::string> args;
  bool yes = false;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  // Number of message boxes shown so far (a refusal shows at least one).
  int (*boxesShown)() = nullptr;
};

using CommandFn = int (*)(const Invocation&);

struct Command {
  const char* name;
  const char* usage;    // e.g. "dump FILE [--json]"
  const char* summary;  // one line for --help
  CommandFn run;
};

void RegisterCommand(const Command& command);
const std::vector<Command>& Commands();

struct Registrar {
  explicit Registrar(const Command& c) { RegisterCommand(c); }
};
#define TESSEL_CLI_COMMAND(ident, name, usage, summary, fn) \
  static ::cli::Registrar ident##_registrar{::cli::Command{name, usage, summary, fn}}

// A dumper lists one kind of file. `accepts` looks at the name and the first bytes.
struct Dumper {
  const char* kind;  // "layout", "simulation table", ...
  bool (*accepts)(const std::string& path, const std::string& head);
  // Writes the listing; returns an exit code.
  int (*dump)(const std::string& path, bool json, std::FILE* out, std::FILE* err);
};
void RegisterDumper(const Dumper& dumper);
const std::vector<Dumper>& Dumpers();
struct DumperRegistrar {
  explicit DumperRegistrar(const Dumper& d) { RegisterDumper(d); }
};
#define TESSEL_CLI_DUMPER(ident, kind, accepts, dump) \
  static ::cli::DumperRegistrar ident##_dumper{::cli::Dumper{kind, accepts, dump}}

// Usage error: prints "tessel-cli: <text>" and the command's usage to stderr; returns 2.
int UsageError(const Invocation& inv, const std::string& text, const char* usage);

// Upper-cased extension of a path without the dot ("LAY"), empty when there is none.
std::string UpperExtension(const std::string& path);

// JSON string literal of 8-bit text (bytes >= 0x80 are read as Windows-1252).
std::string JsonString(const std::string& bytes);

}  // namespace cli
