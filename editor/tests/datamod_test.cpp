#include "editor/datamod.h"

#include <gtest/gtest.h>

TEST(DataModPlaceholder, Starts) { INIT_DATAMOD(); }
