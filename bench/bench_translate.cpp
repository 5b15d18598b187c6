// Checking and translating chains of 1,000, 4,000 and 16,000 blocks (source -> PT1 ... PT1 ->
// sink). "check" is the translator's run up to the calculation order, nothing written; "translate"
// adds the default parameter set from the form file and the source and table files. Both must
// grow no faster than n log n: the printed ratios against the 1,000-block chain should stay near
// the n log n column, far below the n² one.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "params/formfile.h"
#include "params/parfile.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/progdir.h"
#include "translator/codegen.h"
#include "translator/tests/drawing_builder.h"
#include "translator/translator.h"
#include "translator/workset.h"

namespace {

using Clock = std::chrono::steady_clock;

// Boxes would stop a benchmark: every one is counted and answered with its default.
class CountingResponder : public platform::Responder {
 public:
  CountingResponder() { previous_ = platform::SetResponder(this); }
  ~CountingResponder() override { platform::SetResponder(previous_); }
  int messageBox(const platform::MessageBoxRequest&) override {
    ++boxes;
    return platform::BUTTON_OK;
  }
  int boxes = 0;

 private:
  platform::Responder* previous_ = nullptr;
};

template <class F>
double BestOf(int runs, F f) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto t0 = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main() {
  CountingResponder responder;
  if (INIT_PARAM() != 0) {
    std::fprintf(stderr, "no form file in %s\n", platform::ProgramDirectory().c_str());
    return 1;
  }
  char tmpl[] = "/tmp/tessel-bench-translate-XXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  const std::string dir = std::string(tmpl) + "/";

  const int sizes[] = {1000, 4000, 16000};
  double check[3], translate[3];
  for (int i = 0; i < 3; ++i) {
    testdraw::DrawingBuilder d;
    testdraw::BlockChain(d, sizes[i]);
    check[i] = BestOf(3, [&] {
      TranslatorState s;
      if (!s_translate(d.layout, false, s)) std::abort();
    });
    translate[i] = BestOf(3, [&] {
      WorkFileBatch batch;
      std::string bytes;
      if (DefParFileBytes(dir + "KETTE", true, d.layout, {}, bytes) != 1 || !batch.add(dir + "KETTE.LPR", bytes) ||
          !s_control_c("KETTE", dir, d.layout, &batch) || !s_commit_files(batch))
        std::abort();
    });
  }
  for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
  ::rmdir(tmpl);

  std::printf("%8s %12s %12s %10s %10s %10s %10s\n", "blocks", "check s", "translate s", "check x", "transl. x",
              "n log n x", "n^2 x");
  for (int i = 0; i < 3; ++i) {
    double n = sizes[i] / 1000.0;
    double nlogn = n * std::log(sizes[i]) / std::log(1000.0);
    std::printf("%8d %12.4f %12.4f %10.2f %10.2f %10.2f %10.0f\n", sizes[i], check[i], translate[i], check[i] / check[0],
                translate[i] / translate[0], nlogn, n * n);
  }
  if (responder.boxes) std::printf("(%d message boxes were answered)\n", responder.boxes);
  return 0;
}
