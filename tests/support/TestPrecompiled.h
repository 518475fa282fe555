// The headers most test programs include, compiled once into the precompiled header the tests
// of a layer load first (tests/CMakeLists.txt): GoogleTest, the standard library
// and the heavy headers the tests share; TestPrecompiledHost.h and TestPrecompiledModule.h add
// those of the layers above. Parsing them took half of each test program's compile time. Every
// template a precompiled header uses is instantiated again in each program that loads it, used
// or not: a header here must be worth its place in most programs of its layer, and a layer's
// tests load no header of the layers above. Its macros reach every test.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/CRecordDC.h"
#include "platform/ui/CUiDriver.h"

// PVX_TEST_TMPDIR in every file of every test program.
#include "tests/support/TestTmpDir.h"
