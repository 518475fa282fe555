// The execute step of the bar container base: its call order for a reaction result, the engines
// the model receives by display mode, the legend and title rules of modes 3 and 4, the result
// table commands, the legend font ratio, the page layout, the settings block's round trip
// through the model, closing, and several containers living at once.
#include <algorithm>

#include "module/figures/CPVXFigure.h"
#include "tests/module/bars/BarTestSupport.h"

namespace bartest {
namespace {

// The bar steps of a call trace, without the engine calls the render path notes.
std::vector<std::string> BarSteps(const std::vector<std::string>& calls) {
    // BarSteps keeps PVXRender itself, drops every later call until RebuildQTree, and keeps
    // RebuildQTree again. For example A, PVXRender, X, Y, RebuildQTree, B gives A, PVXRender,
    // RebuildQTree, B. A render with no RebuildQTree after it drops the rest of the trace.
    std::vector<std::string> out;
    bool bInRender = false;
    for (const std::string& c : calls) {
        if (c == "I_PVXModel::PVXRender") {
            out.push_back(c);
            bInRender = true;
            continue;
        }
        // Clearing the flag before the push test below lets RebuildQTree itself reach the output,
        // where the expected lists look for it.
        if (c == "I_PVXModel::RebuildQTree") bInRender = false;
        if (!bInRender) out.push_back(c);
    }
    return out;
}

// Drives a reaction container through a real Apply click and compares the filtered trace with the
// expected order. It then checks the engine copy, the component, the legend switch, the view-point
// icon, the redraw request and the host's close request.
TEST_F(BarFixture, ExecuteOfAReactionResultRunsItsStepsInOrder) {
    ReacBar* bar = MakeBar<ReacBar>();
    ASSERT_NE(bar, nullptr);
    // For ReacBar the page this mode shows is Page(1); the window check below fails if that page
    // was never created.
    bar->ShowChildDlgByMode(PVXResult::kReacPile);
    TestPage* page = bar->Page(1);
    ASSERT_TRUE(page->GetSafeHwnd()) << "the page of 7101 is shown";
    // With the switch off, the checked legend box turns the legend on during this execute. That
    // change is why ViewZoomAll belongs in the expected trace, and the later check of the switch
    // can only pass through the page's box.
    Model().m_pDispOpt->m_Legend.m_bShowLegend = 0;
    CUiDialogSession user(page);
    user.SetControlText(IDC_TEST_COMPONENT, "5");
    user.SetCheck(IDC_TEST_LEGEND, BST_CHECKED);
    // Logging is switched on only now, so the trace compared below starts at the Apply click and
    // not during setup.
    EngineCallLog::Enable(true);
    CHostRequestLog::Clear();
    ASSERT_TRUE(user.ClickButton(CPVXBarDlgBase::IDC_PAGE_APPLY));
    // Entries without a number belong to the numbered step before them. The list ends with
    // PVXRender and RebuildQTree because BarSteps has removed the engine calls made between them.
    const std::vector<std::string> want = {
        "I_PVXCtrl::UnselectAllObject",     // 1
        "I_MainFrameBase::CloseFigureDlg",
        "CLegendEngine::InitFont",          // 2
        "CAnimationEngine::ExitAnimationMode",  // 3
        "I_PVXCtrl::OffKrigContour",        // 5
        "CPVXBarDlgBase::ApplyOptions",
        "Copy2PVXModelBarInfo",             // 6
        "I_PVXModel::ResetEngines",
        "CReactionEngine::ImportEngine",
        "I_PVXModel::ActiveModelViewFrame",
        "I_PVXModel::ResetLegendRect",      // 7
        "I_PVXCtrl::ViewZoomAll",           // 8: the page's legend box brings the legend
        "I_PVXCtrl::SetShowVPointIcon",     // 9
        "I_PVXModel::ResetDeformed",        // 10
        "I_PVXModel::InitDeformed",
        "CPVXView::RestoreFrameTitle",      // 11
        "I_PVXCtrl::UpdateAllWcsVcsMBR",
        "I_PVXModel::PVXRender",            // 12
        "I_PVXModel::RebuildQTree",
    };
    // The whole sequence is compared, so an added, dropped or reordered step fails here.
    EXPECT_EQ(BarSteps(EngineCallLog::Calls()), want);
    EXPECT_EQ(page->m_nApplied, 1);
    EXPECT_EQ(Model().m_nDisplayMode, PVXMode::kReaction);
    ASSERT_NE(Model().m_pReactionEngine, nullptr);
    // Different pointers show the model received its own engine, so the model and the bars never
    // hold one object.
    EXPECT_NE(Model().m_pReactionEngine, CPVXBarContainerBase::m_pCurrentEngine) << "the model gets its own copy";
    EXPECT_EQ(Model().m_pReactionEngine->m_nComponent, 5) << "the page's component reached the model";
    EXPECT_EQ(Model().m_pReactionEngine->m_nDataKind, CReactionEngine::KIND_REACTION) << "the reactions page's kind";
    EXPECT_EQ(Model().m_pDispOpt->m_Legend.m_bShowLegend, 1) << "the page's legend box";
    EXPECT_EQ(Ctrl()->IsShowVPointIcon(), 0) << "no view-point icon beside a legend";
    EXPECT_EQ(Model().m_bRedrawRequested, 0) << "the render took the request";
    EXPECT_EQ(CHostRequestLog::CountOfKind(HR_CLOSE_FIGURE_DLG), 1) << "the host's figure panel closed";
}

// Two Applies with a change of component between them. The static editing engine stays the same
// object, while the model's reaction engine is replaced by one carrying the new component 6.
TEST_F(BarFixture, ExecuteTwiceKeepsTheEditingEngineAndHandsOverFreshCopies) {
    TestBar* bar = MakeBar<TestBar>();
    bar->ShowChildDlgByMode(PVXResult::kReacPile);
    CEngineBase* editing = CPVXBarContainerBase::m_pCurrentEngine;
    // For TestBar the page shown by kReacPile is Page(0), not Page(1) as with ReacBar above.
    CUiDialogSession user(bar->Page(0));
    user.ClickButton(CPVXBarDlgBase::IDC_PAGE_APPLY);
    CReactionEngine* first = Model().m_pReactionEngine;
    user.SetControlText(IDC_TEST_COMPONENT, "6");
    user.ClickButton(CPVXBarDlgBase::IDC_PAGE_APPLY);
    EXPECT_EQ(CPVXBarContainerBase::m_pCurrentEngine, editing) << "executing never discards the editing engine";
    ASSERT_NE(Model().m_pReactionEngine, nullptr);
    EXPECT_EQ(Model().m_pReactionEngine->m_nComponent, 6);
    (void)first;  // deleted by the second hand-over; only the new one is used
}

// The hand-over table: which engines the model has after Copy2PVXModelEngines, and whether each
// took the editing engine's settings (the editing engines carry components 7 and 5, which no
// engine starts with).
TEST_F(BarFixture, HandOverMakesTheEnginesOfTheDisplayMode) {
    // Kind selects which engine type stands in as the editing engine of a row.
    enum Kind { kReac, kForce, kStress };
    // One row per display mode: the editing engine used, and which of the four model engines must
    // exist afterwards. Row {5, kForce, true, true, false, false} reads: in mode 5 with a force
    // editing engine, the model ends with a deform and a force engine.
    struct Row {
        int mode;
        Kind editing;
        bool deform, force, reaction, stress;
    } rows[] = {
        {0, kReac, false, false, true, false},    {70, kReac, false, false, true, false},
        {1, kReac, true, false, false, false},    {2, kReac, true, false, false, false},
        {3, kReac, true, false, false, false},    {4, kReac, true, false, false, false},
        {63, kReac, true, false, false, false},   {69, kReac, true, false, false, false},
        {5, kForce, true, true, false, false},    {6, kForce, true, true, false, false},
        {7, kForce, true, true, false, false},    {8, kForce, true, true, false, false},
        {9, kForce, true, true, false, false},    {10, kForce, true, true, false, false},
        {16, kForce, true, true, false, false},   {17, kForce, true, true, false, false},
        {18, kForce, true, true, false, false},   {19, kForce, true, true, false, false},
        {20, kForce, true, true, false, false},   {21, kForce, true, true, false, false},
        {22, kForce, true, true, false, false},   {11, kStress, true, false, false, true},
    };
    TestBar* bar = MakeBar<TestBar>();
    I_PVXModel& m = Model();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "display mode " << r.mode);
        // Both resets run before each row, so the presence checks see only what this row's
        // hand-over made.
        ResetBars();
        m.ResetEngines();
        // The static deform engine is set in every row. Rows without a deform engine, modes 0 and
        // 70, therefore show the hand-over skipping it rather than lacking a source.
        CPVXBarContainerBase::m_pDeformEngine = new CDeformEngine(&m);
        CPVXBarContainerBase::m_pDeformEngine->m_nComponent = 7;
        // Each case stores a differently typed engine in m_pCurrentEngine. The force engine's
        // component is m_nBForcComp, the others use m_nComponent, and the checks below read the
        // same fields.
        switch (r.editing) {
        case kReac: {
            auto* e = new CReactionEngine(&m);
            e->m_nComponent = 5;
            CPVXBarContainerBase::m_pCurrentEngine = e;
            break;
        }
        case kForce: {
            auto* e = new CForceEngine(&m);
            e->m_nBForcComp = 5;
            CPVXBarContainerBase::m_pCurrentEngine = e;
            break;
        }
        case kStress: {
            auto* e = new CStressEngine(&m);
            e->m_nComponent = 5;
            CPVXBarContainerBase::m_pCurrentEngine = e;
            break;
        }
        }
        bar->Copy2PVXModelEngines(r.mode);
        // Each presence is compared as a bool against the row, so an engine made where none is
        // expected fails as surely as one that is absent.
        EXPECT_EQ(m.m_pDeformEngine != nullptr, r.deform);
        EXPECT_EQ(m.m_pForceEngine != nullptr, r.force);
        EXPECT_EQ(m.m_pReactionEngine != nullptr, r.reaction);
        EXPECT_EQ(m.m_pStressEngine != nullptr, r.stress);
        // The value checks run only on engines that exist, since several rows expect some pointers
        // to stay null.
        if (m.m_pDeformEngine) {
            EXPECT_EQ(m.m_pDeformEngine->m_nComponent, 7);
        }
        if (m.m_pForceEngine) {
            EXPECT_EQ(m.m_pForceEngine->m_nBForcComp, 5);
        }
        if (m.m_pReactionEngine) {
            EXPECT_EQ(m.m_pReactionEngine->m_nComponent, 5);
        }
        if (m.m_pStressEngine) {
            EXPECT_EQ(m.m_pStressEngine->m_nComponent, 5);
        }
        // Every model engine must be a distinct object from both static engines, so no pointer is
        // held both by the model and by the bars.
        for (CEngineBase* e : {static_cast<CEngineBase*>(m.m_pDeformEngine), static_cast<CEngineBase*>(m.m_pForceEngine),
                               static_cast<CEngineBase*>(m.m_pReactionEngine),
                               static_cast<CEngineBase*>(m.m_pStressEngine)})
            if (e) {
                EXPECT_NE(e, CPVXBarContainerBase::m_pCurrentEngine);
                EXPECT_NE(e, CPVXBarContainerBase::m_pDeformEngine);
            }
    }
    // Clears the engines the last row gave the model.
    m.ResetEngines();
}

// Gives the model a deform and a force engine, then executes modes that need none. Execute must
// neither reset nor replace them, yet it renders once and takes on the mode, including -1.
TEST_F(BarFixture, HandOverOfAModeWithoutEnginesLeavesTheModelsEnginesAndStillRedraws) {
    TestBar* bar = MakeBar<TestBar>();
    I_PVXModel& m = Model();
    for (int mode : {12, 15, 23, 40, -1}) {
        SCOPED_TRACE(testing::Message() << "display mode " << mode);
        m.ResetEngines();
        m.m_pDeformEngine = new CDeformEngine(&m);
        m.m_pForceEngine = new CForceEngine(&m);
        // The pointers are kept so the checks compare identity, not just non-null.
        CDeformEngine* d = m.m_pDeformEngine;
        CForceEngine* f = m.m_pForceEngine;
        // The static mode is set directly; OnTmExecute reads it, and no page is involved.
        CPVXBarContainerBase::m_nCurrentMode = mode;
        EngineCallLog::Enable(true);
        bar->OnTmExecute();
        const auto& calls = EngineCallLog::Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "I_PVXModel::ResetEngines"), 0) << "not even reset";
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "I_PVXModel::PVXRender"), 1);
        EXPECT_EQ(m.m_pDeformEngine, d);
        EXPECT_EQ(m.m_pForceEngine, f);
        EXPECT_EQ(m.m_nDisplayMode, mode);
    }
}

// An editing engine of another kind than the display mode needs (left by another container)
// is not copied into the model's new engine, which stays as a new engine is.
TEST_F(BarFixture, HandOverImportsNoEditingEngineOfAnotherKind) {
    TestBar* bar = MakeBar<TestBar>();
    I_PVXModel& m = Model();
    // Temporary engines give the values a new engine carries, so the checks need not know the
    // numbers.
    const int freshReac = CReactionEngine(&m).m_nComponent;
    const int freshForce = CForceEngine(&m).m_nBForcComp;
    auto* force = new CForceEngine(&m);
    force->m_nBForcComp = 5;
    // A map entry beside the component makes any copy of this engine visible in more than one
    // field.
    force->m_mapBForc[7] = T_STRG_D{};
    CPVXBarContainerBase::m_pCurrentEngine = force;
    bar->Copy2PVXModelEngines(PVXMode::kReaction);
    ASSERT_NE(m.m_pReactionEngine, nullptr);
    EXPECT_EQ(m.m_pReactionEngine->m_nComponent, freshReac);

    // The force editing engine goes through DestroyCurrentEngine before the reaction engine takes
    // its place, rather than the pointer being overwritten.
    CPVXBarContainerBase::DestroyCurrentEngine();
    auto* reac = new CReactionEngine(&m);
    reac->m_nComponent = 5;
    CPVXBarContainerBase::m_pCurrentEngine = reac;
    // The reverse direction: a reaction editing engine under a force display mode.
    bar->Copy2PVXModelEngines(PVXMode::kFrameForceContour);
    ASSERT_NE(m.m_pForceEngine, nullptr);
    EXPECT_EQ(m.m_pForceEngine->m_nBForcComp, freshForce);
    EXPECT_EQ(m.m_pForceEngine->m_mapBForc.GetCount(), 0);
}

// kNodeDisp ends with the legend off even with the box on, so the legend goes, a zoom follows and
// the title is restored. kModeShape keeps the legend, needs no zoom, and is the only row without
// RestoreFrameTitle.
TEST_F(BarFixture, NodeDisplacementQueryDrawsNoLegendAndModeShapesKeepTheFrameTitle) {
    TestBar* bar = MakeBar<TestBar>();
    I_PVXModel& m = Model();
    struct Row {
        int mode;
        int legendBox;
        int wantLegend;      // options' legend switch afterwards
        bool wantZoom;       // the legend came or went
        bool wantTitle;      // RestoreFrameTitle called
    } rows[] = {
        {PVXMode::kNodeDisp, 1, 0, true, true},
        {PVXMode::kModeShape, 1, 1, false, false},
        {PVXMode::kDeformedShape, 0, 0, true, true},
        {PVXMode::kDeformedShape, 1, 1, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << ", legend box " << r.legendBox);
        // Each row starts from a reaction display with the legend shown. A switch that ends at 0
        // has therefore changed, which is when the rows expect a zoom.
        m.m_nDisplayMode = PVXMode::kReaction;
        m.m_pDispOpt->m_Legend.m_bShowLegend = 1;
        bar->m_BarInfo.bLegend = r.legendBox;
        CPVXBarContainerBase::m_nCurrentMode = r.mode;
        EngineCallLog::Enable(true);
        bar->OnTmExecute();
        const auto& calls = EngineCallLog::Calls();
        EXPECT_EQ(m.m_pDispOpt->m_Legend.m_bShowLegend, r.wantLegend);
        // The icon is checked against the inverse of the legend switch in every row.
        EXPECT_EQ(Ctrl()->IsShowVPointIcon(), r.wantLegend ? 0 : 1);
        // Comparing with exactly one call means a doubled zoom or title fails as well as a missing
        // one.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "I_PVXCtrl::ViewZoomAll") == 1, r.wantZoom);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "CPVXView::RestoreFrameTitle") == 1, r.wantTitle);
    }
}

// The legend panel's margin comes with the first result even under a legend switch that was on
// already (a view without a result keeps no margin): the model is fitted again beside the panel.
// A margin that stays as it was keeps the view the person zoomed to.
TEST_F(BarFixture, ExecuteFitsTheModelBesideALegendPanelThatComes) {
    // The legend panel's margin may appear during the execute or be there before it. Only the
    // first case must refit the model, and the second must keep the person's zoom.
    TestBar* bar = MakeBar<TestBar>();
    I_PVXModel& m = Model();
    I_PVXCtrl& ctrl = *Ctrl();
    struct Row {
        const char* label;
        bool marginBefore;  // the panel's margin was there before the execute
        bool wantZoom;
    } rows[] = {
        {"first result: the panel comes", false, true},
        {"panel already beside the model", true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // Size and camera are reset in each row, so a row's zoom state does not depend on the row
        // before.
        ctrl.SetClientSize(400, 300);
        ctrl.SetStandardView(GViewCamera::VIEW_FRONT);
        m.m_nDisplayMode = PVXMode::kReaction;
        m.m_pDispOpt->m_Legend.m_bShowLegend = 1;
        bar->m_BarInfo.bLegend = 1;
        // The ready flag is set for the reset and zoom-all only as the row needs, then set to 1
        // before the execute. In the first row the margin therefore appears only during the
        // execute.
        m.m_bResultDataReady = r.marginBefore ? 1 : 0;
        m.ResetLegendRect();
        ctrl.ViewZoomAll(0);
        // The second row zooms by 2.0 after the zoom-all. Its expected IsZoomAllState of 0 shows
        // that this zoom survived the execute.
        ctrl.ViewZoom(r.marginBefore ? 2.0 : 1.0);  // the person's own zoom
        m.m_bResultDataReady = 1;
        CPVXBarContainerBase::m_nCurrentMode = PVXMode::kReaction;
        EngineCallLog::Enable(true);
        bar->OnTmExecute();
        const auto& calls = EngineCallLog::Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "I_PVXCtrl::ViewZoomAll") == 1, r.wantZoom);
        const CRect area = ctrl.GetDrawingArea();
        // Both rows need the margin; a width of 400 would mean the panel took none.
        ASSERT_LT(area.Width(), 400) << "the panel takes its margin";
        EXPECT_EQ(ctrl.IsZoomAllState() != 0, r.wantZoom);
        // Without a new zoom-all the projected points depend on the person's zoom, so only the
        // fitted row checks them.
        if (!r.wantZoom) continue;
        // The frame's corners (0, 0, 0) and (6, 0, 3) lie inside the area left beside the panel.
        for (const C3DPoint& p : {C3DPoint(0, 0, 0), C3DPoint(6, 0, 3)}) {
            const CPoint q = ctrl.GetWorldToMemDCP2D(p);
            // Right and bottom are treated as exclusive, so a point on the area's far edge counts
            // as outside.
            EXPECT_TRUE(q.x >= area.left && q.x < area.right && q.y >= area.top && q.y < area.bottom)
                << q.x << ", " << q.y << " outside " << area.left << ".." << area.right;
        }
    }
}

// Each result id maps to one command id, or 0 for none. The static GetResultTableID and the
// command that OnPvxShowtable sends are both checked against the same row.
TEST_F(BarFixture, ResultTableCommandsReachTheMainWindow) {
    TestBar* bar = MakeBar<TestBar>();
    struct Row {
        int resultId;
        UINT command;
    } rows[] = {
        {7101, 32884}, {7102, 32884}, {7103, 32884}, {7201, 32885}, {7204, 32885}, {7205, 32885},
        {7203, 33112}, {7301, 33789}, {7302, 33789}, {7305, 33773}, {7306, 33773}, {7501, 33012},
        {8201, 34095}, {8203, 34095}, {8202, 34096}, {8204, 34096}, {8101, 0},     {8103, 0},
        {7202, 0},     {7303, 0},     {12201, 0},    {-1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "result " << r.resultId);
        // Setting the static result id is all both calls are given; no page is shown.
        CPVXBarContainerBase::m_nCurrentTMMode = r.resultId;
        EXPECT_EQ(CPVXBarContainerBase::GetResultTableID(), r.command);
        // The host log is cleared in each row, so the size checks count only this row's command.
        CHostRequestLog::Clear();
        bar->OnPvxShowtable();
        const auto sent = CHostRequestLog::GetOfKind(HR_COMMAND);
        if (r.command == 0) {
            EXPECT_TRUE(sent.empty()) << "id 0 sends nothing";
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(static_cast<UINT>(sent[0].nId), r.command);
            EXPECT_EQ(sent[0].nArg, 0);
        }
    }
}

// Font ratio: 1.0 from 1024 pixels; below, width / 1400, so 800 pixels give 0.5714 and the
// legend fonts 18 x 0.5714 = 10.29 -> 10 and 12 x 0.5714 = 6.86 -> 6 (the title font is
// made 2 smaller than its height argument).
TEST_F(BarFixture, LegendFontsFollowTheViewWidth) {
    // At 700 pixels the ratio is 700 / 1400 = 0.5. The fonts are then 18 x 0.5 = 9, stored as 7 in
    // the title, and 12 x 0.5 = 6. At 1280 pixels the ratio stays 1.0, as at 1024.
    struct Row {
        int width;
        double ratio;
        int title, value;
    } rows[] = {{1280, 1.0, 18, 12}, {1024, 1.0, 18, 12}, {800, 800.0 / 1400.0, 10, 6}, {700, 0.5, 9, 6}};
    TestBar* bar = MakeBar<TestBar>();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << " pixels");
        // Each row makes a new view of the row's width. The checks require it to be the current
        // view for both the bar's and the figure's accessors.
        CPVXView* v = MakeView(r.width, 500);
        ASSERT_EQ(CPVXView::m_pMyself, v);
        EXPECT_EQ(CPVXBarContainerBase::GetCurPVXView(), v) << "the bars work on the current view";
        EXPECT_EQ(CPVXFigure::GetCurView(), v);
        EXPECT_DOUBLE_EQ(bar->GetFontRatio(), r.ratio);
        bar->InitLegendFont();
        EXPECT_EQ(v->GetPVXModel()->m_LegendEngine.m_lfTitle.lfHeight, r.title - 2);
        EXPECT_EQ(v->GetPVXModel()->m_LegendEngine.m_lfValue.lfHeight, r.value);
        // The view is destroyed in each row, so the next row's view becomes the current one.
        v->DestroyWindow();
    }
}

// Height = close bottom + 7 - (group top - 45): 300 + 7 - 55 = 252; the deformation results
// add the extra height, other results do not.
TEST_F(BarFixture, PageLayoutHeightFromItsGroupAndCloseButton) {
    TestBar* bar = MakeBar<TestBar>();
    struct Row {
        int resultId;
        int extra;
        int height;
    } rows[] = {{7101, 40, 252}, {7201, 40, 292}, {7204, 40, 292}, {7205, 0, 252}, {14105, 15, 267}, {7202, 40, 252}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "result " << r.resultId);
        CPVXBarContainerBase::m_nCurrentTMMode = r.resultId;
        bar->m_nExtraLayoutHeight = r.extra;
        // With group top 100 and close bottom 300 the formula gives 300 + 7 - (100 - 45) = 252.
        // The width stays 226 in every row.
        CRect group(10, 100, 200, 140), close(100, 280, 180, 300);
        bar->LayoutChildDlg(group, close);
        EXPECT_EQ(bar->GetTotalSize(), CSize(226, r.height));
    }
}

// Fills a bar's settings block, copies it into the model and checks each model member. A second
// container then reads the block back through InitDlgBarData, and the test checks which values
// return.
TEST_F(BarFixture, SettingsBlockGoesToTheModelAndComesBack) {
    TestBar* bar = MakeBar<TestBar>();
    I_PVXModel& m = Model();
    T_PVX_BAR_INFO& b = bar->m_BarInfo;
    b.nRepeatMode = 1;
    b.nBitsPerPixel = 24;
    b.nFramesPerHalfCycle = 30;
    b.nFramesPerSecond = 25;
    b.bAnimateContour = 0;
    b.bCompress = 1;
    // Word i holds 100 + i, so the 110 found in dwInterleaveEvery shows it takes word 10, and the
    // 103 read back shows word 3 returns.
    for (int i = 0; i < T_PVX_BAR_INFO::kCompressWords; ++i) b.adwCompressOptions[i] = 100u + i;
    b.bContour = 1;
    b.nCarried21 = 0;
    b.m_Legend = {1, 1, 0, 1, RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    b.bLegend = 1;
    b.bDeformed = 1;
    b.bUndeformed = 0;  // the model's switch starts on (the host's view state)
    b.nMinMaxMode = 2;
    b.nDecimals = 4;
    b.nTextAngle = 450;
    b.bValues = 1;
    b.bExponent = 1;
    b.bOnlyMinMax = 1;
    b.bOutputDirection = 1;
    b.dMaxRatio = 80.0;
    b.nCarried40 = 1;
    b.nCarried41 = 1;
    // One call writes into the animation engine, the legend engine, the display options and the
    // model's own switches.
    bar->Copy2PVXModelBarInfo();
    // Each counterpart, read in the model directly.
    EXPECT_EQ(m.m_AnimationEngine.m_bFullCycle, 1);
    EXPECT_EQ(m.m_AnimationEngine.m_nBitsPerPixel, 24);
    EXPECT_EQ(m.m_AnimationEngine.m_nFramesPerHalfCycle, 30);
    EXPECT_EQ(m.m_AnimationEngine.m_nFramesPerSecond, 25);
    EXPECT_EQ(m.m_AnimationEngine.m_bAnimateContour, 0);
    EXPECT_EQ(m.m_AnimationEngine.m_bCompress, 1);
    EXPECT_EQ(m.m_AnimationEngine.m_CompressOptions.dwInterleaveEvery, 110u);
    EXPECT_EQ(m.m_bContour, 1);
    EXPECT_EQ(m.m_bModeShape, 0);
    EXPECT_EQ(m.m_LegendEngine.m_nPanelPlacement, 1);
    EXPECT_EQ(m.m_LegendEngine.m_bExponent, 1);
    EXPECT_EQ(m.m_LegendEngine.m_bAutoDigits, 0);
    EXPECT_EQ(m.m_LegendEngine.m_bCompact, 1);
    EXPECT_EQ(m.m_pDispOpt->m_Legend.m_bShowLegend, 1);
    EXPECT_EQ(m.m_bDeformedShape, 1);
    EXPECT_EQ(m.m_pDispOpt->m_bUndeformedWireFrame, 0) << "field 31 is the switch the outline drawing reads";
    EXPECT_EQ(m.m_pDispOpt->m_Number.m_nNumberOpt1, 2);
    EXPECT_EQ(m.m_pDispOpt->m_Number.m_nDecimals, 4);
    EXPECT_EQ(m.m_pDispOpt->m_Number.m_nNumberAngle, 450);
    EXPECT_EQ(m.m_pDispOpt->m_Number.m_bShowNumbers, 1);
    EXPECT_EQ(m.m_pDispOpt->m_Number.m_bExponent, 1) << "field 36 to the options";
    EXPECT_EQ(m.m_bExponent, 1) << "and to the model's copy";
    EXPECT_EQ(m.m_pDispOpt->m_Number.m_nNumberOpt2, 1);
    EXPECT_EQ(m.m_pDispOpt->m_Number.m_bFixedNumberAngle, 1);
    EXPECT_DOUBLE_EQ(m.m_pDispOpt->m_Number.m_dNumberFactor, 80.0);
    EXPECT_EQ(m.m_bRebuildMBR, 1);
    EXPECT_EQ(m.m_bModeShapeContour, 1);

    // Back: a fresh block of another container reads the same values; the mask is set and the
    // legend colours (not copied) stay the new block's.
    TestBar* other = MakeBar<TestBar>();
    // The background colour is set before reading back; finding it unchanged afterwards shows the
    // legend colours are not copied from the model.
    other->m_BarInfo.m_Legend.crBack = RGB(9, 9, 9);
    // Both figure flags are set here, so the checks after InitDlgBarData show that it clears them.
    m.m_bFigureMode = m.m_bFigurePanel = 1;
    other->InitDlgBarData(PVXResult::kReacPile);
    const T_PVX_BAR_INFO& c = other->m_BarInfo;
    // The mask is compared as one whole value, so a change in any of its bits fails.
    EXPECT_EQ(c.dwLoadTypeMask, 0x18230F89u);
    EXPECT_EQ(c.nBitsPerPixel, 24);
    EXPECT_EQ(c.adwCompressOptions[3], 103u);
    EXPECT_EQ(c.m_Legend.nPosition, 1);
    EXPECT_EQ(c.m_Legend.nPercentDecimals, 1);
    EXPECT_EQ(c.m_Legend.crBack, RGB(9, 9, 9));
    EXPECT_EQ(c.bUndeformed, 0);
    EXPECT_EQ(c.nTextAngle, 450);
    EXPECT_EQ(c.bExponent, 1);
    EXPECT_DOUBLE_EQ(c.dMaxRatio, 80.0);
    EXPECT_EQ(c.nCarried40, 1);
    EXPECT_EQ(m.m_bFigureMode, 0);
    EXPECT_EQ(m.m_bFigurePanel, 0);
    // Field 36 comes from the model's copy, not from the options.
    m.m_pDispOpt->m_Number.m_bExponent = 0;
    // InitDlgBarData may be called again on a filled block. The options' 0 set just above does not
    // reach the result.
    other->InitDlgBarData(PVXResult::kReacPile);
    EXPECT_EQ(other->m_BarInfo.bExponent, 1);
}

// Apply first so the model shows a reaction, then close from the same page. The two static ids go
// to -1, the display mode stays, and one close-bar request reaches the host.
TEST_F(BarFixture, ClosingForgetsTheModeAndResultIdEvenWhileTheModelShowsAResult) {
    TestBar* bar = MakeBar<TestBar>();
    bar->ShowChildDlgByMode(PVXResult::kReacPile);
    // A temporary session per click is enough, since each drives one button of the page.
    CUiDialogSession(bar->Page(0)).ClickButton(CPVXBarDlgBase::IDC_PAGE_APPLY);
    ASSERT_EQ(Model().m_nDisplayMode, PVXMode::kReaction);
    CUiDialogSession(bar->Page(0)).ClickButton(CPVXBarDlgBase::IDC_PAGE_CLOSE);
    EXPECT_EQ(CPVXBarContainerBase::m_nCurrentMode, -1);
    EXPECT_EQ(CPVXBarContainerBase::m_nCurrentTMMode, -1);
    EXPECT_EQ(Model().m_nDisplayMode, PVXMode::kReaction) << "the model keeps its result";
    EXPECT_EQ(CHostRequestLog::CountOfKind(HR_CLOSE_DLGBAR), 1);
}

// Two containers at once: the editing engines belong to the one that prepared them last; the
// other takes them back before its page uses them, executes its own page (not the page at the
// other's index), and closing either leaves the other working.
TEST_F(BarFixture, TwoContainersShareTheStatesWithoutUsingFreedEnginesOrEachOthersPages) {
    TestBar* a = MakeBar<TestBar>();
    TestBar* b = MakeBar<TestBar>();
    a->ShowChildDlgByMode(PVXResult::kReacPile);   // a: page 0
    b->ShowChildDlgByMode(PVXResult::kDeform);     // b: page 1; a's reaction engine is gone
    // The container that prepared the engines last becomes m_pEngineOwner. b's deform page leaves
    // no current engine.
    EXPECT_EQ(CPVXBarContainerBase::m_pEngineOwner, b);
    EXPECT_EQ(CPVXBarContainerBase::m_pCurrentEngine, nullptr);

    // Editing a's page while b owns the engines. Apply must reach a's Page(0) even though b's
    // current page is at index 1.
    CUiDialogSession(a->Page(0)).SetControlText(IDC_TEST_COMPONENT, "6");
    CUiDialogSession(a->Page(0)).ClickButton(CPVXBarDlgBase::IDC_PAGE_APPLY);
    EXPECT_EQ(a->Page(0)->m_nApplied, 1) << "a's own page";
    EXPECT_EQ(a->Page(1)->m_nApplied, 0);
    EXPECT_EQ(b->Page(1)->m_nApplied, 0);
    // a becomes the owner again during its Apply, before its page uses the engines.
    EXPECT_EQ(CPVXBarContainerBase::m_pEngineOwner, a) << "a took the engines back";
    ASSERT_NE(Model().m_pReactionEngine, nullptr);
    EXPECT_EQ(Model().m_pReactionEngine->m_nComponent, 6);
    // After the Apply, a's page and the static pointer name the same engine, so the page edits
    // what the statics hold.
    EXPECT_EQ(a->Page(0)->m_pReactionEngine, CPVXBarContainerBase::m_pCurrentEngine);

    // Closing b (not the owner) keeps a's engines and a living bar.
    b->DestroyWindow();
    // Destroying a non-owner leaves the alive flag at 1 and the remove flag at 0.
    EXPECT_EQ(CPVXBarContainerBase::m_bIsPVXBarAlive, 1);
    EXPECT_EQ(CPVXBarContainerBase::m_bRemove, 0);
    ASSERT_NE(CPVXBarContainerBase::m_pCurrentEngine, nullptr);
    // A second Apply on a's page after b is gone still runs, raising its count to 2.
    CUiDialogSession(a->Page(0)).ClickButton(CPVXBarDlgBase::IDC_PAGE_APPLY);
    EXPECT_EQ(a->Page(0)->m_nApplied, 2);

    // Closing a, the owner, deletes the engines; no bar is left.
    a->DestroyWindow();
    // Destroying the owner clears both static engines and flips both flags.
    EXPECT_EQ(CPVXBarContainerBase::m_pCurrentEngine, nullptr);
    EXPECT_EQ(CPVXBarContainerBase::m_pDeformEngine, nullptr);
    EXPECT_EQ(CPVXBarContainerBase::m_bIsPVXBarAlive, 0);
    EXPECT_EQ(CPVXBarContainerBase::m_bRemove, 1);
}

// With the animation switch on, Apply leaves animation mode, enters it again and skips the render.
// The image is left invalid, so the next paint draws a still first.
TEST_F(BarFixture, AnimationIsDrawnAsAStillAndItsModeEnteredAgain) {
    TestBar* bar = MakeBar<TestBar>();
    bar->ShowChildDlgByMode(PVXResult::kDeform);
    bar->m_BarInfo.bAnimation = 1;
    EngineCallLog::Enable(true);
    CUiDialogSession(bar->Page(1)).ClickButton(CPVXBarDlgBase::IDC_PAGE_APPLY);
    const auto& calls = EngineCallLog::Calls();
    // If ExitAnimationMode were absent, exit would equal calls.end() and the ordering check would
    // fail. That check therefore also requires the exit to have happened.
    const auto exit = std::find(calls.begin(), calls.end(), "CAnimationEngine::ExitAnimationMode");
    const auto enter = std::find(calls.begin(), calls.end(), "CAnimationEngine::EnterAnimationMode");
    ASSERT_NE(enter, calls.end());
    EXPECT_LT(exit, enter);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "I_PVXModel::PVXRender"), 0) << "the still waits for the paint";
    EXPECT_FALSE(Ctrl()->IsImageValid());
    EXPECT_EQ(Model().m_AnimationEngine.m_bAnimationMode, 1);
    Model().PV_OnRedrawOnly();  // the view's paint of an invalid image
    EXPECT_EQ(Model().m_bStillPictureDue, 0) << "the paint drew the still";
    EXPECT_EQ(Model().m_bAnimation, 1) << "set again after the still";

    // With the view's state flag set the mode is not entered again.
    m_pView->m_nViewState = 1;
    EngineCallLog::Enable(true);
    // Same page and switch as the first Apply; only the view's state differs.
    CUiDialogSession(bar->Page(1)).ClickButton(CPVXBarDlgBase::IDC_PAGE_APPLY);
    const auto& again = EngineCallLog::Calls();
    EXPECT_EQ(std::count(again.begin(), again.end(), "CAnimationEngine::EnterAnimationMode"), 0);
}

}  // namespace
}  // namespace bartest
