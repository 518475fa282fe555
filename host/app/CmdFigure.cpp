// pvxhost figure: the results module's catalogue of plan figures, as the host's figure tree and
// figure window use it.
//
// The module is loaded and its result view opened on the project (its model makes the figure
// controller); the host's figure tree is filled from the catalogue (hint 110 per record). --list
// prints the tree; an ID (a type number or suffix, or a comma list of them) is drawn with its
// base maps in the figure view and written (CmdFigureDraw.cpp).
//
//     pvxhost figure --list
//     pvxhost figure 41 --out colf.bmp
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/app/CmdFigureDraw.h"
#include "host/app/HostCommand.h"
#include "host/app/HostFigureTree.h"
#include "host/app/HostPageControls.h"
#include "host/app/HostSession.h"
#include "host/app/InfoFoundation.h"
#include "host/app/ModuleLoader.h"
#include "host/app/ViewWarmUp.h"
#include "host/base/CDlgPanel.h"
#include "host/base/PVXHostFigurePanel.h"
#include "platform/ui/CUiDriver.h"
#include "platform/ui/CWinApp.h"

namespace {

// Declared ahead of its body so the registrar just below can hand it to the command table.
int RunFigure(const CHostOptions& options, const CHostArgs& args);

// A namespace-scope object, so the "figure" command and its options are registered during static
// initialisation, before any command runs.
const CHostCommandRegistrar kRegisterFigure(
    {"figure",
     "Lists the results module's catalogue of plan figures (--list) as the host's figure tree\n"
     "shows it, or draws figure ID over its base maps in the figure view and writes it.\n"
     "ID is a type number or its suffix (any case), or a comma list of them drawn in that order.\n"
     "A figure whose class the module has not got yet is refused (exit 1); base maps (31 to 47,\n"
     "91, 92) may be drawn alone. On a project without results every figure that needs them is\n"
     "disabled. A figure disabled for the --owner type is refused (exit 2), as is a sheet with\n"
     "nothing of its own to draw for the project (exit 1). Prints the file written, the figures,\n"
     "the load case and the counts of texts and of lines and outlines.",
     RunFigure,
     70,
     {{"--list", EHostValue::kFlag, nullptr,
       "print the catalogue's records indented by parent: type, suffix, number, owner mask, any/post, "
       "enabled (for this project and every owner type), the leaf's class and whether the module has "
       "it, caption"},
      {"--load", EHostValue::kText, "NAME|KEY",
       "entry of the figure's load-case list (its key, its text, or 0 for the most unfavourable)"},
      {"--member", EHostValue::kText, "KEY", "zoom to that foundation member (pictures only)"},
      {"--move", EHostValue::kText, "TEXT=DX,DY",
       "drag a movable text (its text or its index) by DX, DY drawing units", nullptr, 0, 0, HOST_OPT_REPEATABLE},
      {"--save", EHostValue::kFlag, nullptr, "write the moved texts' offsets into the project file"},
      {"--size", EHostValue::kSize, "WxH", "picture size in pixels (.bmp, .emf)", "1600x1200", 16, 8000},
      {"--out", EHostValue::kPath, "F.dxf|F.bmp|F.emf", "file to write"},
      {"--set", EHostValue::kText, "CONTROL=VALUE",
       "sets a control of the figure panel's pages, by id or name (see --list-controls), as a person does: the\n"
       "page's tab is picked first; DISPLAY scale, value-scale, precision (edits) and values (the value display\n"
       "box, 1: values as limit/value) take effect when its Apply is pressed, which follows the --set words;\n"
       "VIEW basemaps (ITEM:0 or ITEM:1 switches a base map) and LOADCASE loadcase (an item's index or text)\n"
       "act at once",
       nullptr, 0, 0, HOST_OPT_REPEATABLE},
      {"--contour-set", EHostValue::kText, "KEY=VALUE",
       "presses the panel's contour button (figures drawn as contours: 600) and sets the contour tool's dialog\n"
       "as a person does, then its OK: levels (comma list of values, or auto), strips (automatic level count,\n"
       "1 to 100), subcount (every n-th level a thick, labelled main line), labelsinside (0: labels outside the\n"
       "outlines too), render (0: no shaded map), subtext (1: labels on sub lines too), mainweight and subweight\n"
       "(line weights in 0.01 mm: pictures only, a DXF has no line weights)",
       nullptr, 0, 0, HOST_OPT_REPEATABLE},
      {"--list-controls", EHostValue::kFlag, nullptr,
       "prints the figure panel's pages and their controls for figure ID: id, name, kind, caption and value"},
      {"--owner", EHostValue::kText, "NAME",
       "chooses the owner type in the figure window's selector before anything else (ALL, ISO_CAP, BEAM,\n"
       "MTSB_CHECK, MTSB_CHECK_SLAB, MTSB_CHECK_RIB, MTSB_DESIGN, MTSB_DESIGN_SLAB, MTSB_DESIGN_RIB, PILE,\n"
       "RIB_BEAM, SLAB, SINK): the catalogue then enables only the figures of that owner type and the tree is\n"
       "refilled"},
      {"--module", EHostValue::kPath, "PATH",
       "the results module to load (default: lib/libqsn_pvx.so beside the program's bin folder)"}},
     "ID"});

const char* Word(bool b, const char* yes, const char* no) { return b ? yes : no; }

// Prints one header line, then one line per tree item indented two spaces per depth. Items without
// a class name are groups and show only their number and enabled state; leaves add owner mask,
// post/any, enabled, class and whether the module built the object.
void PrintList(const CHostFigureTree& tree, bool postMode, const std::string& owner, bool noFoundation) {
    const auto& items = tree.GetItems();
    // The temporary made from "owner type " + owner lives until the end of this full expression,
    // so its c_str() stays valid for the whole printf.
    std::printf("Figure catalogue: %zu records (project %s results%s; %s)\n", items.size(), postMode ? "with" : "without",
                noFoundation ? ", no foundation model: the sheets from 100 on draw nothing" : "",
                owner.empty() ? "every owner type" : ("owner type " + owner).c_str());
    for (const CHostFigureTree::Item& it : items) {
        const PVXHostFigureRecord& r = it.rec;
        // A field width of 2 * depth applied to an empty string writes just the indentation: depth
        // 2 gives four blanks before the type number.
        std::printf("%*s%d %s", 2 * it.depth, "", r.nType, it.suffix.c_str());
        if (it.className.empty()) {
            std::printf("  group  number %d  %s", r.nNumber, Word(r.bEnabled, "enabled", "disabled"));
        } else {
            std::printf("  number %d  owners %u  %s  %s  %s %s", r.nNumber, r.nOwnerMask, Word(r.bPostOnly, "post", "any"),
                        Word(r.bEnabled, "enabled", "disabled"), it.className.c_str(),
                        Word(r.bHasObject, "built", "not built yet"));
        }
        std::printf("  \"%s\"\n", it.caption.c_str());
    }
}

// Splits "a,b,c" into its words (blanks around them dropped; empty words kept as empty).
std::vector<std::string> SplitIds(const std::string& text) {
    // Traced: "41, colf" first finds the comma at 2 and keeps "41"; the rest, " colf", has no
    // comma, is trimmed to "colf" and ends the loop. An input of " , x" gives {"", "x"}, and an
    // empty input gives one empty word.
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        std::string w = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t b = w.find_first_not_of(" \t");
        const size_t e = w.find_last_not_of(" \t");
        // A word of blanks only has no non-blank character, so b is npos and the word becomes
        // empty rather than being dropped.
        words.push_back(b == std::string::npos ? std::string() : w.substr(b, e - b + 1));
        if (comma == std::string::npos) return words;
        start = comma + 1;
    }
}

// The host's function registry while the selector lives, with the tree's refill as class 12.
struct OwnerRefill {
    // The lambda keeps a reference to tree, so the tree must outlive this object. Registering
    // class 12 is what lets the selector's choice reach the host and refill the tree.
    explicit OwnerRefill(CHostFigureTree& tree) {
        CFunctionRegestor* reg = CFunctionRegestor::Create();
        index = reg->Register(12, sFunctionInfor{}, [&tree](UINT, UINT, int) { refilled = tree.Fill() != FALSE; });
    }
    // Destroying the registry ends the registration made in the constructor, so the lambda and its
    // tree reference are never reached after this object goes.
    ~OwnerRefill() { CFunctionRegestor::Destroy(); }
    OwnerRefill(const OwnerRefill&) = delete;
    OwnerRefill& operator=(const OwnerRefill&) = delete;
    int index = -1;
    // Static, so the lambda can set it without capturing the object. ChooseOwner clears it just
    // before choosing a row.
    static inline bool refilled = false;
};

// --owner: the figure window's owner-type selector, its row chosen as a person chooses it; the
// selector calls the host's class-12 function, which refills the tree. 0, or the exit status.
int ChooseOwner(const CPVXModuleLoader& loader, CHostFigureTree& tree, const std::string& name) {
    auto make = reinterpret_cast<PFN_PVXHOST_FIGURE_OWNER_TYPE>(loader.GetSymbol(PVXHOST_FIGURE_OWNER_TYPE));
    auto row = reinterpret_cast<PFN_PVXHOST_FIGURE_OWNER_ROW>(loader.GetSymbol(PVXHOST_FIGURE_OWNER_ROW));
    if (!make || !row) {
        HostMessage("the results module has no owner-type selector");
        return HOST_EXIT_FAILED;
    }
    // The module maps the owner-type name to its selector row; a negative row means the name is
    // unknown, which is a usage error found before any window is made.
    const int r = row(name.c_str());
    if (r < 0) {
        HostMessage("--owner \"%s\": no such owner type (see pvxhost help figure)", name.c_str());
        return HOST_EXIT_USAGE;
    }
    // Declared before the selector, so it is destroyed after it: the registration is still there
    // for any call the selector makes while it is torn down.
    OwnerRefill refill(tree);  // the selector goes before it
    // The selector is parented to the main window; the unique_ptr deletes it when the function
    // returns, after DestroyWindow below.
    std::unique_ptr<CWnd> selector(static_cast<CWnd*>(make(AfxGetMainWnd())));
    if (!selector) {
        HostMessage("the owner-type selector could not be made");
        return HOST_EXIT_FAILED;
    }
    // Cleared here so that only a refill caused by this selection counts.
    OwnerRefill::refilled = false;
    // Choosing the row in the combo box, as a person would, is what makes the selector call the
    // class-12 function.
    CUiDialogSession(selector.get()).SelectComboIndex(11477, r);
    selector->DestroyWindow();
    // Without that call the tree would still hold the catalogue for every owner type, so later
    // checks on enabled figures would be wrong.
    if (!OwnerRefill::refilled) {
        HostMessage("the owner-type selector did not ask the host to refill its tree");
        return HOST_EXIT_FAILED;
    }
    return 0;
}

// Every option combination is checked before the project is opened, so a usage error never loads
// the module.
int RunFigure(const CHostOptions& options, const CHostArgs& args) {
    const bool list = args.Has("--list");
    const std::string ids = args.GetOperand();
    // Exactly one of --list and an ID is needed: both, or neither, is a usage error.
    if (list == !ids.empty()) {
        HostMessage(list ? "--list takes no figure ID" : "give a figure ID (see pvxhost figure --list) or --list");
        return HOST_EXIT_USAGE;
    }
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::pair<std::string, std::string>> contourSets;
    // Both lists of KEY=VALUE words are parsed up front; a malformed word stops the command here.
    if (!hostpage::ReadSetWords(args.GetAll("--set"), "--set", sets) ||
        !hostpage::ReadSetWords(args.GetAll("--contour-set"), "--contour-set", contourSets))
        return HOST_EXIT_USAGE;
    const bool listControls = args.Has("--list-controls");
    // --list-controls only prints the panel's controls, so options that write, move or zoom are
    // refused rather than silently ignored; --set, --load and --size stay allowed.
    if (listControls) {
        for (const char* opt : {"--out", "--move", "--save", "--member", "--contour-set"}) {
            if (!args.Has(opt)) continue;
            HostMessage("%s has no effect with --list-controls", opt);
            return HOST_EXIT_USAGE;
        }
    }
    if (!list && !listControls && !args.Has("--out")) {
        HostMessage("--out F.dxf|F.bmp|F.emf is needed to draw a figure");
        return HOST_EXIT_USAGE;
    }
    // The catalogue listing draws nothing, so every drawing option is refused; --owner and
    // --module still shape what is listed.
    if (list) {
        for (const char* opt : {"--load", "--member", "--move", "--save", "--size", "--out", "--set", "--contour-set", "--list-controls"}) {
            if (!args.Has(opt)) continue;
            HostMessage("%s has no effect with --list", opt);
            return HOST_EXIT_USAGE;
        }
    }

    // The session and loader live until RunFigure returns; draw.loader points at this loader, and
    // RunFigureDraw runs inside this scope.
    CHostSession session;
    CPVXModuleLoader loader;
    if (!OpenProjectAndView(session, loader, options.strDBPath, args.Get("--module"))) return HOST_EXIT_FAILED;
    CHostFigureTree tree(session.GetDoc(), loader);
    // The tree is filled first for every owner type; --owner then refills it through the selector.
    if (!tree.Fill()) return HOST_EXIT_FAILED;
    const std::string owner = args.Get("--owner");
    // Tested with Has rather than on the value, so even an empty --owner goes to the selector and
    // is refused there as an unknown name.
    if (args.Has("--owner"))
        if (int status = ChooseOwner(loader, tree, owner)) return status;
    if (list) {
        // The no-foundation note needs a database: without one, none is printed.
        PrintList(tree, session.GetDoc()->IsPostMode(), owner, session.GetDB() && !HasFoundationModel(*session.GetDB()));
        return HOST_EXIT_OK;
    }

    FigureDrawArgs draw;
    // IDs are checked in the order given; the first bad one ends the command and nothing is drawn.
    for (const std::string& word : SplitIds(ids)) {
        const int type = tree.ParseType(word);
        PVXHostFigureRecord rec{};
        if (!type || !tree.GetRecord(type, rec)) {
            HostMessage("unknown figure ID \"%s\" (pvxhost figure --list shows the catalogue)", word.c_str());
            return HOST_EXIT_USAGE;
        }
        // A record without a class is a group, matching the items PrintList shows as "group".
        if (!rec.pszClass) {
            HostMessage("%d (%s) is a group of the catalogue, not a figure", type, rec.pszSuffix);
            return HOST_EXIT_USAGE;
        }
        // The request is well formed but the module lacks the object, so this is a failure rather
        // than a usage error.
        if (!rec.bHasObject) {
            HostMessage("figure %d (%s) is not built yet", type, rec.pszSuffix);
            return HOST_EXIT_FAILED;
        }
        // A disabled figure is refused only when --owner chose the owner type; the message then
        // names the result sheets (types above 99) that the owner type does enable.
        if (!rec.bEnabled && args.Has("--owner")) {
            std::string enabled;
            for (const CHostFigureTree::Item& it : tree.GetItems())
                if (!it.className.empty() && it.rec.bEnabled && it.rec.nType > 99)
                    enabled += (enabled.empty() ? "" : ", ") + std::to_string(it.rec.nType);
            HostMessage("figure %d (%s) is disabled for owner type %s; it enables %s", type, rec.pszSuffix, owner.c_str(),
                        enabled.empty() ? "no figure" : ("the figures " + enabled).c_str());
            return HOST_EXIT_USAGE;
        }
        draw.types.push_back(type);
        // For example, caption "Footings" and suffix "COLF" give "Footings (COLF)"; a null caption
        // gives " (COLF)".
        draw.names.push_back(std::string(rec.pszCaption ? rec.pszCaption : "") + " (" + rec.pszSuffix + ")");
    }
    draw.loader = &loader;
    // hasLoad is kept apart from the value, so a --load given with an empty value still counts as
    // asked.
    draw.hasLoad = args.Has("--load");
    draw.load = args.Get("--load");
    draw.member = args.Get("--member");
    draw.moves = args.GetAll("--move");
    draw.save = args.Has("--save");
    long w = 0, h = 0;
    // The size is passed on as given; RunFigureDraw refuses a width or height below 1.
    args.GetSize("--size", w, h);
    draw.width = static_cast<int>(w);
    draw.height = static_cast<int>(h);
    draw.out = args.Get("--out");
    draw.project = options.strDBPath;
    draw.sets = sets;
    draw.contourSets = contourSets;
    draw.listControls = listControls;
    // The same test as for the listing: true only when a database exists and has no foundation
    // model.
    draw.noFoundation = session.GetDB() && !HasFoundationModel(*session.GetDB());
    draw.db = session.GetDB();
    // The command's exit status is whatever the draw returns.
    return RunFigureDraw(draw);
}

}  // namespace
