// tessel-cli build FILE VARIANT: translates the layout or macro (as the build commands do when
// the source is not current), runs the make tool for the variant and waits for it. A macro's
// object is made with the macro make file of the variant (blmsim: makboj.nmk, dosexe: makdoj.nmk,
// simfunc and hostsim: makfoj.nmk, targo: makeoj.nmk). On failure the
// make tool's error file is shown. Exit status: 0 built, 1 refused or the build failed.
#include <cstdio>
#include <cstring>

#include "cli/cmd_translate.h"
#include "cli/options.h"
#include "platform/files.h"
#include "platform/process.h"
#include "translator/buildctl.h"
#include "translator/workfiles.h"

namespace {

const char* const kUsage = "build FILE VARIANT   (VARIANT: blmsim, dosexe, simfunc, hostsim, targo)";

struct Variant {
  const char* name;
  int id;
};
const Variant kVariants[] = {
    {"blmsim", CMD_BUILD_BLMSIM},   {"dosexe", CMD_BUILD_DOSEXE}, {"simfunc", CMD_BUILD_SIMFUNC},
    {"hostsim", CMD_BUILD_HOSTSIM}, {"targo", CMD_BUILD_TARGO},
};

int Build(const cli::Invocation& inv) {
  cli::Options o(inv, kUsage);
  if (int exit = o.parse()) return exit;
  const std::vector<std::string>& plain = o.fileArgs();
  if (plain.size() != 2) return o.error("a file and a variant are needed");
  int id = 0;
  for (const Variant& v : kVariants)
    if (plain[1] == v.name) id = v.id;
  if (id == 0) return cli::UsageError(inv, "unknown variant " + plain[1], kUsage);

  if (int exit = cli::OpenForTranslating(plain[0])) return exit;
  int started = (id == CMD_BUILD_DOSEXE || id == CMD_BUILD_TARGO) ? DOSCOMPILE(id) : COMPILE(id);
  cli::CloseTranslated();
  if (started != 1) return cli::EXIT_REFUSED;

  // Waited for and told as the program tells a make run it watches; the whole error file follows.
  std::string errorFile = MakeRunOf(LastMakeProgram()).errorFile;
  int status = WaitMakeRun(LastMakeProgram());
  if (status == 0) return cli::EXIT_DONE;
  std::fprintf(inv.err, "tessel-cli: the make tool failed (exit status %d); %s:\n", status, errorFile.c_str());
  if (auto text = platform::ReadWholeFile(errorFile)) std::fwrite(text->data(), 1, text->size(), inv.err);
  return cli::EXIT_REFUSED;
}

}  // namespace

TESSEL_CLI_COMMAND(build, "build", kUsage, "translate a layout or macro if needed and build a variant with the make tool", Build);
