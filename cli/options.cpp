/*
 * Sorts a command's arguments into options and files according to the options it declared. parse()
 * fills given_ and files_, and the other methods here only read them, so parse() must come first.
 * Errors are printed at once and come back as status 2.
 */
#include "cli/options.h"

namespace cli {

int Options::parse() {
  given_.clear();
  files_.clear();
  const std::vector<std::string>& args = inv_.args;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone - counts as a file, as does an empty argument.
    if (a.size() < 2 || a[0] != '-') {
      files_.push_back(a);
      continue;
    }
    const Spec* spec = nullptr;
    for (const Spec& s : specs_)
      if (s.name == a) spec = &s;
    if (!spec) return error("unknown option " + a);
    // given_ does not hold this occurrence yet, so has() sees earlier ones only.
    if (!spec->repeats && has(a)) return error(a + " given more than once");
    std::string v;
    if (spec->takesValue) {
      if (i + 1 >= args.size()) return error(a + " needs " + spec->what);
      v = args[++i];
    }
    given_.emplace_back(a, v);
  }
  return 0;
}

int Options::files(size_t min, size_t max) {
  if (files_.size() < min) return error(files_.empty() ? "no file given" : "too few arguments");
  if (files_.size() > max) return error(max == 1 ? "more than one file" : "too many arguments");
  return 0;
}

bool Options::has(const std::string& name) const {
  for (const auto& g : given_)
    if (g.first == name) return true;
  return false;
}

std::string Options::get(const std::string& name) const {
  std::string v;
  for (const auto& g : given_)
    if (g.first == name) v = g.second;
  return v;
}

std::vector<std::string> Options::all(const std::string& name) const {
  std::vector<std::string> v;
  for (const auto& g : given_)
    if (g.first == name) v.push_back(g.second);
  return v;
}

}  // namespace cli
