// The host layer's tests: TestPrecompiled.h and the host headers they share.
#pragma once

#include <sqlite3.h>

#include "tests/support/TestPrecompiled.h"

#include "host/base/CMsgDll.h"
#include "host/db/CDBDoc.h"
#include "host/db/FoundationRecords.h"
#include "host/db/PostDBBuilder.h"
#include "host/grx/GRenderView.h"
#include "host/grx/I_PVXCtrl.h"
#include "host/vdraw/CVdrawUtil.h"
