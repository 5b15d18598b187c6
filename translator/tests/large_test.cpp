// Drawings as large as the identifiers allow: the order of the sorted tables, a chain as deep as
// it is long on a small stack, and a signal field too large for the table files.
#include <gtest/gtest.h>
#include <pthread.h>

#include <random>
#include <vector>

#include "platform/testsupport/scripted_responder.h"
#include "translator/messages.h"
#include "translator/order.h"
#include "translator/tables.h"
#include "translator/tests/drawing_builder.h"
#include "translator/translator.h"

namespace {

using testdraw::DrawingBuilder;

// The sort as the tables were sorted first: gaps n/2, n/4, ..., 1; for every i from the gap on,
// j runs from i - gap down to 0 and exchanges the pair when the later id is smaller.
template <class T, class Swap>
void ReferenceShellSort(std::vector<T>& v, int from, int n, Swap swap) {
  for (int gap = n / 2; gap > 0; gap /= 2)
    for (int i = gap; i < n; ++i)
      for (int j = i - gap; j >= 0; j -= gap)
        if (v[from + j + gap].id < v[from + j].id) swap(v[from + j], v[from + j + gap]);
}

TEST(TableOrder, SortedTablesKeepTheOrderOfTheShellSort) {
  std::mt19937 rng(17);
  for (int round = 0; round < 200; ++round) {
    int n = static_cast<int>(rng() % 300);
    // Every third round draws from few ids, so equal ids meet, whose order only the passes fix.
    int range = round % 3 == 0 ? 8 : 100000;
    SCOPED_TRACE("round " + std::to_string(round) + ", n " + std::to_string(n));
    s_init_globale();
    TranslatorState& t = Translator();
    for (int i = 0; i < n; ++i) {
      kdenode k;
      k.id = static_cast<int32_t>(rng() % range) - range / 4;
      k.typ = static_cast<uint8_t>(i & 0xff);  // tells equal ids apart
      t.nodes.push_back(k);
    }
    std::vector<kdenode> want = t.nodes;
    ReferenceShellSort(want, 0, n, [](kdenode& a, kdenode& b) {
      std::swap(a.id, b.id);
      std::swap(a.typ, b.typ);
    });
    tables::s_sort_nodetab();
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(t.nodes[i].id, want[i].id) << i;
      ASSERT_EQ(t.nodes[i].typ, want[i].typ) << i;
    }

    int first = n / 3;
    t.g_model_cnt = first;
    t.s_makro_cnt = 0;
    t.elements.clear();
    for (int i = 0; i < n; ++i) {
      element e;
      e.id = static_cast<int32_t>(rng() % range);
      e.io_no = static_cast<uint8_t>(i & 0xff);
      t.elements.push_back(e);
    }
    std::vector<element> wantE = t.elements;
    auto swapAll = [](element& a, element& b) { std::swap(a, b); };
    ReferenceShellSort(wantE, 0, first, swapAll);
    ReferenceShellSort(wantE, first, n - first, swapAll);
    tables::s_sort_elementtab();
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(t.elements[i].id, wantE[i].id) << i;
      ASSERT_EQ(t.elements[i].io_no, wantE[i].io_no) << i;
    }
  }
  s_init_globale();
}

// Runs `f` on a thread whose stack is `bytes` large.
void OnSmallStack(size_t bytes, void (*f)(void*), void* arg) {
  struct Call {
    void (*f)(void*);
    void* arg;
  } call{f, arg};
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
  pthread_t thread;
  auto entry = [](void* p) -> void* {
    auto* c = static_cast<Call*>(p);
    c->f(c->arg);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, entry, &call), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(CalculationOrder, AChainOf16000BlocksNeedsNoDeepStack) {
  platform::ScriptedResponder responder;
  DrawingBuilder d;
  testdraw::BlockChain(d, 16000);
  struct Run {
    const Layout* layout;
    int ok = 0;
    size_t calls = 0;
    int firstModel = -1, lastModel = -1;
  } run{&d.layout};
  OnSmallStack(
      512 * 1024,
      [](void* p) {
        auto* r = static_cast<Run*>(p);
        TranslatorState state;
        r->ok = s_translate(*r->layout, false, state);
        if (!r->ok) return;
        std::vector<int> order = s_model_order(state);
        r->calls = order.size();
        r->firstModel = state.elements[order.front()].id;
        r->lastModel = state.elements[order.back()].id;
      },
      &run);
  ASSERT_EQ(run.ok, 1);
  EXPECT_TRUE(responder.boxes.empty());
  EXPECT_EQ(run.calls, 16000u);
  // Producers first: the block behind the source is computed first, the one before the sink last.
  EXPECT_EQ(run.firstModel, 3);
  EXPECT_EQ(run.lastModel, 3 + 4 * 15999);
}

TEST(SignalField, MoreSignalsThanTheTablesCanNumberAreRefused) {
  // Source -> models with one fed input, ten open inputs (a constant signal each) and one output
  // -> sink: eleven signals a model, fourteen identifiers.
  struct Case {
    int models;
    int ok;
  } cases[] = {{2978, 1}, {2979, 0}};  // 1 + 2978 * 11 = 32759 signals; 2979 give 32770
  for (const Case& c : cases) {
    SCOPED_TRACE(c.models);
    platform::ScriptedResponder responder;
    DrawingBuilder d;
    ModelStruct* prev = d.Block(1, "SPRUNG", 0, 1);
    uint16_t id = 3;
    for (int i = 0; i <= c.models; ++i) {
      ModelStruct* m = i < c.models ? d.Block(id, "MIMO", 11, 1) : d.Block(id, "SENKE", 1, 0);
      d.Line(static_cast<uint16_t>(id + (i < c.models ? 13 : 2)), prev->hModelPins.back().hPin,
             m->hModelPins.front().hPin);
      prev = m;
      id = static_cast<uint16_t>(id + 14);
    }
    TranslatorState r;
    EXPECT_EQ(s_translate(d.layout, false, r), c.ok);
    if (c.ok) {
      EXPECT_LE(r.signal_count, MAX_SIGNAL_COUNT);
      EXPECT_TRUE(responder.boxes.empty());
    } else {
      ASSERT_EQ(responder.boxes.size(), 1u);
      EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 340");
      EXPECT_NE(responder.boxes[0].text.find("32770"), std::string::npos);
      EXPECT_TRUE(Translator().nodes.empty());
    }
  }
}

}  // namespace
