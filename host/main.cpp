/*
 * Hands the command line to view::ViewMain and returns its exit status.
 */
#include "host/view.h"

int main(int argc, char** argv) { return view::ViewMain(argc, argv); }
