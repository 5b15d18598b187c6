// The one reading of a command's arguments. A command names its options, then reads them:
//   cli::Options o(inv, kUsage);
//   o.flag("--json").value("-o");
//   if (int exit = o.parse()) return exit;          // 2 after a usage error was printed
//   if (int exit = o.files(1, 1)) return exit;      // exactly one FILE
//   ... o.has("--json"), o.get("-o"), o.file(0) ...
// An argument that begins with '-' (other than "-" itself) is an option; a value option takes the
// next argument as its value, whatever it looks like. Unknown options, a value option at the end
// and an option given twice (unless it may repeat) are usage errors; what a value means is the
// command's to check.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"

namespace cli {

class Options {
 public:
  Options(const Invocation& inv, const char* usage) : inv_(inv), usage_(usage) {}

  Options& flag(const std::string& name) { return add(name, false, false, ""); }
  // `what` names the value in the usage error ("-o needs a file").
  Options& value(const std::string& name, const char* what = "a value") { return add(name, true, false, what); }
  // A value option that may be given more than once (values kept in order).
  Options& repeated(const std::string& name, const char* what = "a value") { return add(name, true, true, what); }

  // 0, or 2 after printing the usage error.
  int parse();
  // 0 when between `min` and `max` files (positional arguments) were given, else the usage error.
  int files(size_t min, size_t max);

  bool has(const std::string& name) const;
  // The option's value; empty when it was not given.
  std::string get(const std::string& name) const;
  std::vector<std::string> all(const std::string& name) const;
  // Every option with its value (empty for a flag), in the order given.
  const std::vector<std::pair<std::string, std::string>>& given() const { return given_; }
  const std::vector<std::string>& fileArgs() const { return files_; }
  const std::string& file(size_t i) const { return files_[i]; }

  // Prints a usage error of the command; returns 2.
  int error(const std::string& text) const { return UsageError(inv_, text, usage_); }

 private:
  struct Spec {
    std::string name;
    bool takesValue;
    bool repeats;
    const char* what;
  };
  Options& add(const std::string& name, bool takesValue, bool repeats, const char* what) {
    specs_.push_back({name, takesValue, repeats, what});
    return *this;
  }
  const Invocation& inv_;
  const char* usage_;
  std::vector<Spec> specs_;
  std::vector<std::pair<std::string, std::string>> given_;
  std::vector<std::string> files_;
};

}  // namespace cli
