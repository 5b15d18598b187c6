#include "translator/checks.h"

#include "translator/messages.h"
#include "translator/state.h"

namespace {
// Shows the message of a minimum number of flow lines that was not reached.
int RequireFlows(int minimum, const char* const* messages) {
  if (Translator().s_flow_cnt >= minimum) return 1;
  s_write_mess(messages[minimum - 1], -1);
  return 0;
}
}  // namespace

int s_check_combination() {
  static const char* const flows[] = {tmsg::SYS_ONE_FLOW, tmsg::SYS_TWO_FLOWS};
  switch (Translator().combination) {
    case 4: return 1;
    case 12:
    case 20: return RequireFlows(1, flows);
    case 28: return RequireFlows(2, flows);
    default: s_write_mess(tmsg::SYS_COMBINATION, -1); return 0;
  }
}

int m_check_combination() {
  static const char* const flows[] = {tmsg::MAK_ONE_FLOW, tmsg::MAK_TWO_FLOWS, tmsg::MAK_THREE_FLOWS,
                                      tmsg::MAK_FOUR_FLOWS};
  switch (Translator().combination) {
    case 6:
    case 9: return RequireFlows(1, flows);
    case 19:
    case 22:
    case 25: return RequireFlows(2, flows);
    case 23:
    case 27:
    case 29:
    case 30: return RequireFlows(3, flows);
    case 31: return RequireFlows(4, flows);
    default: s_write_mess(tmsg::MAK_COMBINATION, -1); return 0;
  }
}

int s_check_nodes() {
  int result = 1;
  // The input and sink messages say a node must have an inflow, which is wrong for one that has
  // two; the structure message of the drawing's kind says what is wrong, with the node in front.
  const char* twoInflows = (Translator().combination & (ELT_MAKRO_INPUT | ELT_MAKRO_OUTPUT)) ? tmsg::MAK_COMBINATION
                                                                                                : tmsg::SYS_COMBINATION;
  for (const kdenode& n : Translator().nodes) {
    const char* fault = nullptr;
    // A node carries one signal: a second entering line would leave it with two producers.
    switch (n.typ & KDE_KIND_MASK) {
      case KDE_SUPPORT:
        // Its message names the one inflow a support node must have, whatever it has instead.
        if (n.in_cnt != 1 || n.on_cnt < 1) fault = tmsg::NODE_SUPPORT;
        break;
      case KDE_MAKRO_INPUT:
        if (n.in_cnt != 0) fault = tmsg::NODE_SOURCE_INFLOW;
        else if (n.on_cnt < 1) fault = tmsg::NODE_SOURCE_OUTFLOW;
        break;
      case KDE_SOURCE_OUT:
        if (n.in_cnt != 0) fault = tmsg::NODE_SOURCE_INFLOW;
        break;
      case KDE_MODEL_IN:
        if (n.in_cnt > 1) fault = twoInflows;
        else if (n.on_cnt > 0 && n.in_cnt == 0) fault = tmsg::NODE_MODEL_INPUT;
        break;
      case KDE_MODEL_OUT:
        if (n.in_cnt != 0) fault = tmsg::NODE_MODEL_OUTPUT;
        break;
      case KDE_SINK_IN:
      case KDE_MAKRO_OUTPUT:
        if (n.in_cnt > 1) fault = twoInflows;
        else if (n.in_cnt != 1) fault = tmsg::NODE_SINK;
        break;
      default: fault = tmsg::NODE_UNKNOWN; break;
    }
    if (fault) {
      s_write_mess(fault, n.id);
      result = 0;
    }
  }
  return result;
}
