// One translation run over small drawings: the messages of invalid ones, and the signal indices,
// element flags and calculation order of valid ones. Expected values are worked out by hand from
// the algorithm (node table in identifier order, producers in table order, trees built depth
// first with loops cut at the first element met twice).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/testsupport/scripted_responder.h"
#include "translator/messages.h"
#include "translator/order.h"
#include "translator/state.h"
#include "translator/tests/drawing_builder.h"
#include "translator/translator.h"

using testdraw::DrawingBuilder;

namespace {

// Gives the expected text of a message tied to one element, pin or line: M(12, text) yields "12 :
// ", the text and a newline. Messages about the drawing as a whole carry no identifier and stand
// in the tables as the bare constant.
std::string M(int id, const char* text) { return std::to_string(id) + " : " + text + "\n"; }

// One row of the table of drawings that must translate. The build function fills an empty builder,
// and the remaining fields are compared with the state the translation hands back.
struct ValidCase {
  const char* name;
  // Passed to s_translate and s_call_order alike, so both treat the drawing as the same kind.
  bool makro;
  std::function<void(DrawingBuilder&)> build;
  // Identifiers, although s_call_order returns indices; the test looks them up in the element
  // table first. In these rows sources come first, then models, then sinks.
  std::vector<int> calls;             // element identifiers in call order
  // Compared as a whole map, so a signal on a pin not listed here fails the row just as a missing
  // one does.
  std::map<int, int> signals;         // pin identifier -> signal index (nodes with one only)
  std::map<int, int> typ;             // element identifier -> kind flags
  int signalCount;
  // Number of calculation trees. It is 0 where no model lies between sources and sinks.
  size_t roots;
};

// Source 10 (pin 11) -> model 20 (21 in, 22 out) -> model 30 (31, 32) -> sink 40 (41).
void Chain(DrawingBuilder& d) {
  // The last two arguments are the input and output counts. Pins take the identifiers right after
  // the block, inputs first, so an ADD with two inputs at 20 occupies 20 to 23 and the next
  // identifier has to lie beyond that.
  d.Block(10, "SPRUNG", 0, 1);
  d.Block(20, "PT1", 1, 1);
  d.Block(30, "P", 1, 1);
  d.Block(40, "SENKE", 1, 0);
  d.Line(50, 11, 21);
  d.Line(51, 22, 31);
  d.Line(52, 32, 41);
}

// A (20: inputs 21, 22, output 23) and B (30: input 31, output 32) feed each other; source 10
// feeds A's first input.
void Loop(DrawingBuilder& d, uint16_t q, uint16_t a, uint16_t b, uint16_t line) {
  // Needs two free identifiers from q, four from a, three from b and three from line. With a = 20
  // and b = 30 the lines run from the source to 21, from 23 to 31, and from 32 back to 22.
  d.Block(q, "SPRUNG", 0, 1);
  d.Block(a, "ADD", 2, 1);
  d.Block(b, "PT1", 1, 1);
  d.Line(line, q + 1, a + 1);
  d.Line(line + 1, a + 3, b + 1);
  d.Line(line + 2, b + 2, a + 2);
}

// Signal numbers go to producing pins in identifier order. In the chain, 11, 22 and 32 get 0, 1
// and 2, while the inputs 21, 31 and 41 are fed by lines and keep -1, so they are absent from the
// map.
const ValidCase kValid[] = {
    {"chain", false, Chain, {10, 20, 30, 40}, {{11, 0}, {22, 1}, {32, 2}}, {{10, 0x04}, {20, 0xD0}, {30, 0xD0}, {40, 0x08}}, 3, 1},
    {"two sources into one block", false,
     [](DrawingBuilder& d) {
       // Both sources are called before the ADD that needs them, and their pins 11 and 13 come
       // before 23 in the signal numbering.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(12, "IMPULS", 0, 1);
       d.Block(20, "ADD", 2, 1);
       d.Block(30, "SENKE", 1, 0);
       d.Line(40, 11, 21);
       d.Line(41, 13, 22);
       d.Line(42, 23, 31);
     },
     {10, 12, 20, 30}, {{11, 0}, {13, 1}, {23, 2}}, {{10, 0x04}, {12, 0x04}, {20, 0xD0}, {30, 0x08}}, 3, 1},
    {"loop with a sink", false, testdraw::LoopWithSink,
     // Root for B (it feeds the sink); A is B's child and reads B's output of the previous step.
     {10, 20, 30, 40}, {{11, 0}, {23, 1}, {32, 2}}, {{10, 0x04}, {20, 0xD0}, {30, 0xD0}, {40, 0x08}}, 3, 1},
    {"loop without a sink", false, [](DrawingBuilder& d) { Loop(d, 10, 20, 30, 50); },
     // The scan remembers A (B is reached from it), so A is the root and B is computed first.
     {10, 30, 20}, {{11, 0}, {23, 1}, {32, 2}}, {{10, 0x04}, {20, 0xD0}, {30, 0xD0}}, 3, 1},
    {"two separate loops", false,
     [](DrawingBuilder& d) {
       Loop(d, 10, 20, 30, 70);
       Loop(d, 40, 50, 60, 73);
     },
     // The first scan remembers C last: the loop C/D gets the first root, A/B the second.
     {10, 40, 60, 50, 30, 20}, {{11, 0}, {23, 1}, {32, 2}, {41, 3}, {53, 4}, {62, 5}},
     {{10, 0x04}, {20, 0xD0}, {30, 0xD0}, {40, 0x04}, {50, 0xD0}, {60, 0xD0}}, 6, 2},
    {"macro instance", false, testdraw::MakroInstance,
     {10, 20, 30}, {{11, 0}, {22, 1}}, {{10, 0x04}, {20, 0xF0}, {30, 0x08}}, 2, 1},
    // Listed out of identifier order: the symbols come out sorted behind the blocks.
    {"macro", true, testdraw::TwoInputMakro,
     {10, 12, 20, 30}, {{11, 0}, {13, 1}, {23, 2}}, {{10, 0x01}, {12, 0x01}, {20, 0xD0}, {30, 0x02}}, 3, 1},
    {"macro source and macro sink", false,
     [](DrawingBuilder& d) {
       // A macro without inputs is flagged as a source and one without outputs as a sink, each
       // with 0x20 added: 0x04 becomes 0x24 and 0x08 becomes 0x28. With no model in between, no
       // tree is built.
       d.Makro(10, "GEN", 0, 1);
       d.Makro(20, "LOG", 1, 0);
       d.Line(30, 11, 21);
     },
     {10, 20}, {{11, 0}}, {{10, 0x24}, {20, 0x28}}, 1, 0},
    {"own output back to an input through a support node counts as used", false,
     [](DrawingBuilder& d) {
       // Output 23 reaches input 22 by way of node 15, which is enough for the model to be
       // accepted. The same feedback drawn as one direct line is rejected in the table of invalid
       // drawings. Node 15 itself gets no signal index.
       d.Block(10, "SPRUNG", 0, 1);
       d.Node(15);
       d.Block(20, "ADD", 2, 1);
       d.Line(30, 11, 21);
       d.Line(31, 23, 15);
       d.Line(32, 15, 22);
     },
     {10, 20}, {{11, 0}, {23, 1}}, {{10, 0x04}, {20, 0xD0}}, 2, 1},
    {"model input without lines gets its own signal", false,
     [](DrawingBuilder& d) {
       // Input 22 has no line at all, which is allowed. It takes index 1 between 11 and 23,
       // pushing the output to 2. An input with only a leaving line is an error instead.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "ADD", 2, 1);
       d.Block(30, "SENKE", 1, 0);
       d.Line(40, 11, 21);
       d.Line(41, 23, 31);
     },
     {10, 20, 30}, {{11, 0}, {22, 1}, {23, 2}}, {{10, 0x04}, {20, 0xD0}, {30, 0x08}}, 3, 1},
    {"model with unconnected outputs is a root of its own", false,
     [](DrawingBuilder& d) {
       // Output 22 has no line, yet it still gets a signal, and the model is calculated although
       // no sink asks for it.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "PT1", 1, 1);
       d.Line(30, 11, 21);
     },
     {10, 20}, {{11, 0}, {22, 1}}, {{10, 0x04}, {20, 0xD0}}, 2, 1},
    {"two sinks on one output make one root", false,
     [](DrawingBuilder& d) {
       // Both sinks lead back to model 20, which must be called once only, and they share signal
       // 1.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "PT1", 1, 1);
       d.Block(30, "SENKE", 1, 0);
       d.Block(40, "SENKE", 1, 0);
       d.Line(50, 11, 21);
       d.Line(51, 22, 31);
       d.Line(52, 22, 41);
     },
     {10, 20, 30, 40}, {{11, 0}, {22, 1}}, {{10, 0x04}, {20, 0xD0}, {30, 0x08}, {40, 0x08}}, 2, 1},
    {"identifiers from 32768 up", false,
     [](DrawingBuilder& d) {
       // These identifiers do not fit a signed 16-bit number: 40001 would turn into -25535 and
       // miss its key in the expected maps. The source 40000 is still called before the model
       // 32768, because the kind decides before the identifier.
       d.Block(40000, "SPRUNG", 0, 1);
       d.Block(32768, "PT1", 1, 1);
       d.Block(65000, "SENKE", 1, 0);
       d.Line(100, 40001, 32769);
       d.Line(101, 32770, 65001);
     },
     // Signals follow the producers' identifiers: the model output 32770 comes before 40001.
     {40000, 32768, 65000}, {{32770, 0}, {40001, 1}}, {{40000, 0x04}, {32768, 0xD0}, {65000, 0x08}}, 2, 1},
    {"records removed by the pending operation or since the last save are skipped", false,
     [](DrawingBuilder& d) {
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
       d.Line(30, 11, 21);
       // This block, its line and its pins are marked one by one, since each is a record of its
       // own. A live line to a removed pin would be reported as having no node.
       ModelStruct* r = d.Block(40, "PT1", 1, 1);
       LineStruct* l = d.Line(50, 11, 41);
       r->UndoState = l->UndoState = UNDO_REMOVED;
       d.Pin(41)->UndoState = d.Pin(42)->UndoState = UNDO_REMOVED;
       MakroStruct* m = d.Makro(60, "PID", 1, 1);
       // Marked by SaveState where the block above uses UndoState, so either mark must be enough
       // to leave a record out.
       m->SaveState = SAVE_REMOVED;
       d.Pin(61)->UndoState = d.Pin(62)->UndoState = UNDO_REMOVED;
     },
     {10, 20}, {{11, 0}}, {{10, 0x04}, {20, 0x08}}, 1, 0},
};

// Each row gets its own responder, drawing and result, so nothing carries over except through the
// translator's global state, which is checked at the end of the row.
TEST(Translation, ValidDrawings) {
  for (const ValidCase& c : kValid) {
    SCOPED_TRACE(c.name);
    platform::ScriptedResponder responder;
    DrawingBuilder d;
    c.build(d);
    TranslatorState r;
    // An ASSERT, because the checks below rely on a filled result. A failure here also ends the
    // loop, so later rows are not run.
    ASSERT_EQ(s_translate(d.layout, c.makro, r), 1);
    // The streamed text is evaluated only when the expectation fails, so boxes[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(responder.boxes.empty()) << responder.boxes[0].text;

    std::vector<int> calls;
    for (int e : s_call_order(r, c.makro)) calls.push_back(r.elements[e].id);
    EXPECT_EQ(calls, c.calls);

    std::map<int, int> signals;
    // An index of -1 marks a node without a signal of its own; leaving these out lets the tables
    // list only the producers and the unconnected model inputs.
    for (const kdenode& n : r.nodes)
      if (n.sig_ind != -1) signals[n.id] = n.sig_ind;
    EXPECT_EQ(signals, c.signals);

    std::map<int, int> typ;
    for (const element& e : r.elements) typ[e.id] = e.typ;
    EXPECT_EQ(typ, c.typ);
    EXPECT_EQ(r.signal_count, c.signalCount);
    EXPECT_EQ(r.roots.size(), c.roots);
    // The translator's own state is handed over completely.
    EXPECT_TRUE(Translator().nodes.empty());
    EXPECT_TRUE(Translator().roots.empty());
  }
}

// One row of the table of drawings that must be refused, with the message boxes they produce.
struct InvalidCase {
  const char* name;
  bool makro;
  std::function<void(DrawingBuilder&)> build;
  // Exact list in order of appearance: an extra, missing or swapped message fails the row.
  std::vector<std::string> messages;
};

const InvalidCase kInvalid[] = {
    {"empty layout", false, [](DrawingBuilder&) {}, {tmsg::SYS_COMBINATION}},
    {"source and sink without a line", false,
     [](DrawingBuilder& d) {
       // The pair needs at least one line; with a model added, the next row expects a demand for
       // two.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
     },
     {tmsg::SYS_ONE_FLOW}},
    {"source, model and sink with one line", false,
     [](DrawingBuilder& d) {
       // One line is too few only because a sink is present. A source and a model alone are valid
       // with a single line.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "PT1", 1, 1);
       d.Block(30, "SENKE", 1, 0);
       d.Line(40, 11, 21);
     },
     {tmsg::SYS_TWO_FLOWS}},
    {"layout with a macro symbol", false,
     [](DrawingBuilder& d) {
       // Source, sink and line would be valid by themselves; symbol 40 is what a layout may not
       // contain.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
       d.Line(30, 11, 21);
       d.Symbol(40, SYM_OUTPUT, 1);
     },
     {tmsg::SYS_COMBINATION}},
    {"macro without symbols", true, [](DrawingBuilder& d) { d.Block(10, "SPRUNG", 0, 1); }, {tmsg::MAK_COMBINATION}},
    {"macro of input symbols and models", true,
     [](DrawingBuilder& d) {
       // Without an output symbol the model makes this a wrong combination, whereas input symbols
       // alone get the message about the missing output.
       d.Symbol(10, SYM_INPUT, 1);
       d.Block(20, "PT1", 1, 1);
       d.Line(30, 11, 21);
     },
     {tmsg::MAK_COMBINATION}},
    {"macro with too few lines", true,
     [](DrawingBuilder& d) {
       d.Symbol(10, SYM_INPUT, 1);
       d.Symbol(12, SYM_OUTPUT, 1);
       d.Block(20, "PT1", 1, 1);
       d.Line(30, 11, 21);
     },
     {tmsg::MAK_TWO_FLOWS}},
    {"two input symbols and no output", true,
     [](DrawingBuilder& d) {
       d.Symbol(10, SYM_INPUT, 1);
       d.Symbol(12, SYM_INPUT, 2);
     },
     {tmsg::MAKRO_SENKE}},
    {"two output symbols and no input", true,
     [](DrawingBuilder& d) {
       d.Symbol(10, SYM_OUTPUT, 1);
       d.Symbol(12, SYM_OUTPUT, 2);
     },
     {tmsg::MAKRO_QUELLE}},
    {"symbols numbered twice", true,
     [](DrawingBuilder& d) {
       // Input and output symbols are numbered separately, so only the second input with number 1
       // is at fault. The message names symbol 12, not its pin 13, and the missing lines are not
       // reported as well.
       d.Symbol(10, SYM_INPUT, 1);
       d.Symbol(12, SYM_INPUT, 1);
       d.Symbol(14, SYM_OUTPUT, 1);
     },
     {M(12, tmsg::ATTRIBUTES)}},
    {"support nodes with a missing line, each reported", false,
     [](DrawingBuilder& d) {
       // Node 15 lacks a leaving line and node 16 an entering one. Sink 23 therefore has no signal
       // either, but that is not reported: errors in the nodes keep the signal messages from
       // appearing.
       d.Block(10, "SPRUNG", 0, 1);
       d.Node(15);
       d.Node(16);
       d.Block(20, "SENKE", 1, 0);
       d.Block(22, "SENKE", 1, 0);
       d.Line(30, 11, 21);
       d.Line(31, 11, 15);
       d.Line(32, 16, 23);
     },
     {M(15, tmsg::NODE_SUPPORT), M(16, tmsg::NODE_SUPPORT)}},
    {"source with an entering line", false,
     [](DrawingBuilder& d) {
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(12, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
       d.Line(30, 11, 21);
       d.Line(31, 13, 11);
     },
     {M(11, tmsg::NODE_SOURCE_INFLOW)}},
    {"macro input without a leaving line", true,
     [](DrawingBuilder& d) {
       d.Symbol(10, SYM_INPUT, 1);
       d.Symbol(12, SYM_INPUT, 2);
       d.Block(20, "ADD", 2, 1);
       d.Symbol(30, SYM_OUTPUT, 1);
       d.Line(40, 13, 21);
       d.Line(41, 23, 31);
     },
     {M(11, tmsg::NODE_SOURCE_OUTFLOW)}},
    {"model input with leaving but no entering line", false,
     [](DrawingBuilder& d) {
       // Input 21 passes a line on to 33 without receiving one. Without that line it would simply
       // get a signal of its own.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "ADD", 2, 1);
       d.Block(30, "SENKE", 1, 0);
       d.Block(32, "SENKE", 1, 0);
       d.Line(40, 11, 22);
       d.Line(41, 23, 31);
       d.Line(42, 21, 33);
     },
     {M(21, tmsg::NODE_MODEL_INPUT)}},
    {"model output with an entering line", false,
     [](DrawingBuilder& d) {
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(12, "SPRUNG", 0, 1);
       d.Block(20, "PT1", 1, 1);
       d.Block(30, "SENKE", 1, 0);
       d.Line(40, 11, 21);
       d.Line(41, 22, 31);
       d.Line(42, 13, 22);
     },
     {M(22, tmsg::NODE_MODEL_OUTPUT)}},
    // Two lines into one input: no node message fits, the structure is not allowed.
    {"two lines entering one sink", false,
     [](DrawingBuilder& d) {
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(12, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
       d.Line(30, 11, 21);
       d.Line(31, 13, 21);
     },
     {M(21, tmsg::SYS_COMBINATION)}},
    {"two lines entering one model input and one support node", false,
     [](DrawingBuilder& d) {
       // Node 15 has its leaving line but two entering ones, from 22 and 11. The messages follow
       // the identifiers, 15 before 21, and not the order in which the lines were drawn.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(12, "SPRUNG", 0, 1);
       d.Node(15);
       d.Block(20, "PT1", 1, 1);
       d.Block(30, "SENKE", 1, 0);
       d.Line(40, 11, 21);
       d.Line(41, 13, 21);
       d.Line(42, 22, 15);
       d.Line(43, 11, 15);
       d.Line(44, 15, 31);
     },
     {M(15, tmsg::NODE_SUPPORT), M(21, tmsg::SYS_COMBINATION)}},
    {"two lines entering one macro output", true,
     [](DrawingBuilder& d) {
       // Pin 21 receives 33 and also 11. The direct line from input to output would be an error of
       // its own, but the node error is reported alone.
       d.Symbol(10, SYM_INPUT, 1);
       d.Symbol(12, SYM_INPUT, 2);
       d.Symbol(20, SYM_OUTPUT, 1);
       d.Block(30, "ADD", 2, 1);
       d.Line(40, 11, 31);
       d.Line(41, 13, 32);
       d.Line(42, 33, 21);
       d.Line(43, 11, 21);
     },
     {M(21, tmsg::MAK_COMBINATION)}},
    {"sink fed only by a loop of support nodes", false,
     [](DrawingBuilder& d) {
       // Nodes 15 and 16 feed each other, so both have an entering and a leaving line and pass the
       // node checks. No producer stands behind them, which leaves them and sink 23 without a
       // signal.
       d.Block(10, "SPRUNG", 0, 1);
       d.Node(15);
       d.Node(16);
       d.Block(20, "SENKE", 1, 0);
       d.Block(22, "SENKE", 1, 0);
       d.Line(30, 11, 21);
       d.Line(31, 15, 16);
       d.Line(32, 16, 15);
       d.Line(33, 16, 23);
     },
     {M(15, tmsg::SIG_SUPPORT), M(16, tmsg::SIG_SUPPORT), M(23, tmsg::SIG_FREE_SINK)}},
    {"pin of a kind the drawing does not know", false,
     [](DrawingBuilder& d) {
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
       d.Line(30, 11, 21);
       d.Node(15)->info.PinType = 5;
     },
     {M(15, tmsg::NODE_UNKNOWN)}},
    {"macro input straight to a macro output", true,
     [](DrawingBuilder& d) {
       d.Symbol(10, SYM_INPUT, 1);
       d.Symbol(12, SYM_INPUT, 2);
       d.Symbol(20, SYM_OUTPUT, 1);
       d.Symbol(22, SYM_OUTPUT, 2);
       d.Block(30, "PT1", 1, 1);
       d.Line(40, 11, 31);
       d.Line(41, 32, 21);
       d.Line(42, 13, 23);
     },
     {M(13, tmsg::SIG_MAKRO_IN_OUT)}},
    {"macro input to a macro output through a support node", true,
     [](DrawingBuilder& d) {
       // The message names node 15, the last point before the output. With a direct line, as in
       // the row above, it names the input symbol's pin 13.
       d.Symbol(10, SYM_INPUT, 1);
       d.Symbol(12, SYM_INPUT, 2);
       d.Node(15);
       d.Symbol(20, SYM_OUTPUT, 1);
       d.Symbol(22, SYM_OUTPUT, 2);
       d.Block(30, "PT1", 1, 1);
       d.Line(40, 11, 31);
       d.Line(41, 32, 21);
       d.Line(42, 13, 15);
       d.Line(43, 15, 23);
     },
     {M(15, tmsg::SIG_MAKRO_IN_OUT)}},
    {"source into the marked last pin of a model does not count", false,
     [](DrawingBuilder& d) {
       // BlockPins numbers the pins in list order, so here the output is 21 and the input 22, the
       // reverse of what Block gives.
       d.Block(10, "SPRUNG", 0, 1);
       d.BlockPins(20, "PT1", {{PIN_OUTPUT, 1}, {PIN_INPUT, 1}});
       d.Line(30, 11, 22);
     },
     {M(11, tmsg::SIG_FREE_SOURCE)}},
    {"support loop without a producer", false,
     [](DrawingBuilder& d) {
       // A line from a node to itself counts as both its entering and its leaving line, so the
       // fault only shows when the signals are assigned.
       d.Block(10, "SPRUNG", 0, 1);
       d.Node(15);
       d.Block(20, "SENKE", 1, 0);
       d.Block(22, "SENKE", 1, 0);
       d.Line(30, 11, 21);
       d.Line(31, 15, 15);
       d.Line(32, 15, 23);
     },
     {M(15, tmsg::SIG_SUPPORT), M(23, tmsg::SIG_FREE_SINK)}},
    {"model input fed by a line without signal", false,
     [](DrawingBuilder& d) {
       // Input 22 has a line but no signal arrives on it. That is an error, unlike an input
       // without lines, and the good signal on 21 does not make up for it.
       d.Block(10, "SPRUNG", 0, 1);
       d.Node(15);
       d.Block(20, "ADD", 2, 1);
       d.Block(30, "SENKE", 1, 0);
       d.Line(40, 11, 21);
       d.Line(41, 23, 31);
       d.Line(42, 15, 15);
       d.Line(43, 15, 22);
     },
     {M(15, tmsg::SIG_SUPPORT), M(22, tmsg::SIG_MODEL_INPUT)}},
    {"model fed only by its own output", false,
     [](DrawingBuilder& d) {
       // Sink 31 is served, but the only signal entering the model is its own output. The message
       // names block 20 rather than a pin.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "PT1", 1, 1);
       d.Block(30, "SENKE", 1, 0);
       d.Line(40, 22, 21);
       d.Line(41, 22, 31);
     },
     {M(20, tmsg::SIG_MODEL)}},
    {"own output straight back to an input does not count as used", false,
     [](DrawingBuilder& d) {
       // Input 21 is properly fed, so the complaint is about output 23, whose only line returns
       // directly to the same block.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "ADD", 2, 1);
       d.Line(30, 11, 21);
       d.Line(31, 23, 22);
     },
     {M(20, tmsg::SIG_MODEL)}},
    {"outputs numbered with a gap", false,
     [](DrawingBuilder& d) {
       // Pin 23 carries number 3 where 2 is due.
       d.Block(10, "SPRUNG", 0, 1);
       d.BlockPins(20, "PT1", {{PIN_INPUT, 1}, {PIN_OUTPUT, 1}, {PIN_OUTPUT, 3}});
       d.Block(30, "SENKE", 1, 0);
       d.Line(40, 11, 21);
       d.Line(41, 22, 31);
     },
     {M(23, tmsg::ATTRIBUTES)}},
    {"inputs numbered twice", false,
     [](DrawingBuilder& d) {
       // The second input with number 1 is reported, pin 22. Output 23 may also have number 1,
       // since inputs and outputs are counted apart.
       d.Block(10, "SPRUNG", 0, 1);
       d.BlockPins(20, "ADD", {{PIN_INPUT, 1}, {PIN_INPUT, 1}, {PIN_OUTPUT, 1}});
       d.Block(30, "SENKE", 1, 0);
       d.Line(40, 11, 21);
       d.Line(41, 23, 31);
     },
     {M(22, tmsg::ATTRIBUTES)}},
    {"more than twelve inputs", false,
     [](DrawingBuilder& d) {
       // The inputs are 21 to 33, so pin 33 is the thirteenth and the first beyond the limit.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "ADD", 13, 1);
       d.Line(40, 11, 21);
     },
     {M(33, tmsg::ATTRIBUTES)}},
    {"pin entry without a pin", false,
     [](DrawingBuilder& d) {
       // With no pin in the entry there is no pin identifier to report, so the message names the
       // element.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0)->hModelPins[0].hPin = nullptr;
       d.Line(30, 11, 21);
     },
     {M(20, tmsg::ATTRIBUTES)}},
    {"pin claimed by two elements", false,
     [](DrawingBuilder& d) {
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
       d.Block(30, "SENKE", 1, 0)->hModelPins[0].hPin = d.Pin(21);
       d.Line(40, 11, 21);
     },
     {M(21, tmsg::ATTRIBUTES)}},
    {"input pin of no element", false,
     [](DrawingBuilder& d) {
       // Changing the type of a free support node gives an input pin that no block, macro or
       // symbol lists.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
       d.Line(30, 11, 21);
       d.Node(15)->info.PinType = PIN_INPUT;
     },
     {M(15, tmsg::ATTRIBUTES)}},
    {"identifiers used twice", false,
     [](DrawingBuilder& d) {
       // The second block repeats the identifier of the block and that of its pin, so both are
       // reported, the element first.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
       d.Block(20, "SENKE", 1, 0);
       d.Line(30, 11, 21);
     },
     {M(20, tmsg::ATTRIBUTES), M(21, tmsg::ATTRIBUTES)}},
    {"line without an end pin", false,
     [](DrawingBuilder& d) {
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
       d.Line(30, d.Pin(11), nullptr);
       d.Line(31, 11, 21);
     },
     {M(30, tmsg::FLOW_NO_NODE)}},
    {"line to a removed node", false,
     [](DrawingBuilder& d) {
       // Only the node is marked as removed; the line to it stays live and loses its end.
       d.Block(10, "SPRUNG", 0, 1);
       d.Block(20, "SENKE", 1, 0);
       d.Line(30, 11, 21);
       d.Node(15)->UndoState = UNDO_REMOVED;
       d.Line(31, 11, 15);
     },
     {M(31, tmsg::FLOW_NO_NODE)}},
    {"a fourth line leaving one node", false,
     [](DrawingBuilder& d) {
       // Three lines may leave a node. The fourth, 34, is reported by its own identifier with the
       // same text as a line without an end.
       d.Block(10, "SPRUNG", 0, 1);
       d.Node(15);
       for (uint16_t id : {20, 22, 24, 26}) d.Block(id, "SENKE", 1, 0);
       d.Line(30, 11, 15);
       d.Line(31, 15, 21);
       d.Line(32, 15, 23);
       d.Line(33, 15, 25);
       d.Line(34, 15, 27);
     },
     {M(34, tmsg::FLOW_NO_NODE)}},
};

TEST(Translation, InvalidDrawingsGiveTheirMessages) {
  for (const InvalidCase& c : kInvalid) {
    SCOPED_TRACE(c.name);
    platform::ScriptedResponder responder;
    DrawingBuilder d;
    c.build(d);
    TranslatorState r;
    // An EXPECT, so a row that wrongly translates does not keep the others from running.
    EXPECT_EQ(s_translate(d.layout, c.makro, r), 0);
    std::vector<std::string> texts;
    for (const auto& b : responder.boxes) {
      texts.push_back(b.text);
      EXPECT_EQ(b.caption, "ZEDRIX");
      EXPECT_EQ(b.style, platform::BOX_OK);
    }
    EXPECT_EQ(texts, c.messages);
    // A refused drawing must leave neither a partial result in r nor remains in the global state,
    // where the next translation would meet them.
    EXPECT_TRUE(r.nodes.empty());
    EXPECT_TRUE(Translator().nodes.empty());
  }
}

// Skipping removed records must not turn into deleting them: the translation reads the drawing and
// leaves its lists and marks alone.
TEST(Translation, PendingRemovalsAreLeftAsTheyAre) {
  platform::ScriptedResponder responder;
  DrawingBuilder d;
  testdraw::SourceSink(d);
  // Appended last, so the final check on hLineLast shows that the record was not unlinked; the
  // mark alone would not prove that.
  LineStruct* removed = d.Line(31, 11, 21);
  removed->UndoState = UNDO_REMOVED;
  TranslatorState r;
  ASSERT_EQ(s_translate(d.layout, false, r), 1);
  EXPECT_EQ(removed->UndoState, UNDO_REMOVED);
  EXPECT_EQ(d.layout.hLineLast, removed);
}

}  // namespace
