// Every screen of the game in windows of every shape, from the smallest the window allows to
// large ones and from 4:3 to 21:9, in all six languages. On each screen the layout's
// rectangles are checked (what is shown lies inside the window and its texts fit their
// rectangles, the buttons of different panels neither overlap nor hide each other, pictures
// keep their proportions, dialogs are about as big as their texts, the enemy card hides
// neither Advance and Retreat nor the enemy it shows), texts are measured for contrast
// against what they are drawn on, and pictures are left in
// build/screenshots/shape_<aspect>_<lang>_<screen>.png for a look.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "CombatManager.h"
#include "GameManager.h"
#include "GridManager.h"
#include "Unit.h"
#include "desktop/DesktopTest.h"
#include "desktop/Picture.h"
#include "desktop/XvfbServer.h"
#include "harness/Harness.h"
#include "platform/backend/App.h"
#include "platform/backend/sdl/DesktopBackend.h"
#include "platform/backend/sdl/TextRenderer.h"
#include "platform/input/InputDispatcher.h"
#include "platform/io/Json.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

struct Shape {
    int width, height;
    const char* aspect;  // the screenshots' name; empty: checked, not kept
};
// The first of each aspect is the one photographed.
const Shape kShapes[] = {{1280, 720, "16x9"}, {1024, 768, "4x3"},  {1680, 720, "21x9"}, {960, 540, ""},
                         {1440, 1080, ""},    {1260, 540, ""},     {2520, 1080, ""},    {1920, 1080, ""}};

SDL_Window* GameWindow() {
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

bool Overlap(Rect a, Rect b, float inset = 1) {
    return a.x + inset < b.xMax() - inset && b.x + inset < a.xMax() - inset && a.y + inset < b.yMax() - inset &&
           b.y + inset < a.yMax() - inset;
}
bool Inside(Rect r, Rect area, float slack = 1) {
    return r.x >= area.x - slack && r.y >= area.y - slack && r.xMax() <= area.xMax() + slack &&
           r.yMax() <= area.yMax() + slack;
}
Rect Intersection(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
std::string Describe(Rect r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

std::string PathOf(const Object& o) {
    std::string path = o.name.str();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->object().name.str() + "/" + path;
    return path;
}

// Relative luminance of an sRGB colour, for contrast ratios.
double Luminance(double r, double g, double b) {
    auto lin = [](double c) {
        c /= 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

class WindowShapes : public vf::testing::DesktopTest {
protected:
    void SetUp() override { StartDisplay("vf-shapes"); }
    void TearDown() override {
        texts_.reset();
        app_.reset();
        RemoveDataFolder();
    }

    void Start(const std::string& lang) {
        fs::create_directories(dir_ / lang);
        std::ofstream(dir_ / lang / "prefs.json") << Json{{"langCode", lang}, {"secondLangCode", "ita"}, {"sound", 1}}.dump();
        EngineOptions options;
        options.dataDir = dir_ / lang;
        options.resourcesDir = VF_TEST_RESOURCES;
        options.seed = 1;
        DesktopOptions desktop;
        desktop.vsync = false;
        desktop.spriteCache = VF_SPRITE_CACHE;
        app_ = std::make_unique<App>(options, MakeDesktopBackend(desktop));
        platform::Status booted = app_->Boot("Main");
        ASSERT_TRUE(booted) << booted.error();
        lang_ = lang;
        SDL_Window* window = GameWindow();
        ASSERT_TRUE(window);
        texts_ = std::make_unique<TextRenderer>(SDL_GetRenderer(window), [](const std::string&) {});
        Frames(2);
    }
    Engine& engine() { return app_->engine(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->Step();
    }
    // Frames of a fixed length, so slides end.
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) engine().Frame(0.1f);
        Frames(1);
    }

    void Resize(const Shape& s) {
        SDL_SetWindowSize(GameWindow(), s.width, s.height);
        for (int i = 0; i < 60 && engine().screenSize() != Vec2{float(s.width), float(s.height)}; ++i) {
            SDL_Delay(2);
            Frames(1);
        }
        ASSERT_EQ(engine().screenSize(), (Vec2{float(s.width), float(s.height)})) << s.width << "x" << s.height;
        Frames(1);
    }

    void Click(const std::string& path) {
        Vec2 at;
        ASSERT_NO_FATAL_FAILURE(ClickPointOf(engine(), path, at));
        Press(at);
    }
    void Press(Vec2 at) {
        InputOf(engine()).QueuePointer(PointerEventKind::Down, at);
        InputOf(engine()).QueuePointer(PointerEventKind::Up, at);
        Wait(0.8f);
    }

    // The screen in every shape: its layout checked in each, its picture kept in the first of
    // each aspect, its texts' contrast measured there.
    void Screen(const std::string& name) {
        SCOPED_TRACE(lang_ + " " + name);
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
            Resize(s);
            if (HasFatalFailure()) return;
            CheckLayout();
            if (*s.aspect) CheckContrastAndShoot(std::string("shape_") + s.aspect + "_" + lang_ + "_" + name + ".png");
        }
        Resize(kShapes[0]);
    }

    struct Shown {
        Object* object;
        Canvas* canvas;
        Rect rect;
        Rect visible;      // the part not hidden by a mask or the canvas's edge
        bool masked;       // inside a scroll view
        Object* panel;     // the canvas child it belongs to
        bool greyed;
    };

    // What the interface shows now: active objects under the screen canvases, in drawing order.
    std::vector<Shown> ShownObjects() {
        std::vector<Shown> out;
        std::vector<Canvas*> canvases;
        engine().world().FindObjectsOfType(canvases, false);
        const Vec2 screen = engine().screenSize();
        const Rect window{0, 0, screen.x, screen.y};
        for (Canvas* c : canvases) {
            if (c->isWorldSpace() || !c->enabled() || c->object().transform().parent()) continue;
            std::function<void(Object&, Rect, bool, Object*, bool)> walk = [&](Object& o, Rect clip, bool masked,
                                                                               Object* panel, bool greyed) {
                if (!o.activeInHierarchy()) return;
                Rect r = c->ScreenRect(o.transform(), screen);
                if (auto* b = o.GetComponent<Button>(); b && b->enabled() && !b->interactable) greyed = true;
                out.push_back({&o, c, r, Intersection(r, clip), masked, panel, greyed});
                bool masks = o.GetComponent<RectMask2D>() || &o == &c->object();
                Rect inner = masks ? Intersection(clip, r) : clip;
                for (Transform* child : o.transform().children())
                    walk(child->object(), inner, masked || (masks && &o != &c->object()), panel ? panel : &child->object(),
                         greyed);
            };
            walk(c->object(), window, false, nullptr, false);
        }
        return out;
    }

    static bool Drawn(const Shown& s) { return s.visible.width > 0.5f && s.visible.height > 0.5f; }

    void CheckLayout() {
        const Vec2 screen = engine().screenSize();
        const Rect window{0, 0, screen.x, screen.y};
        std::vector<Shown> shown = ShownObjects();
        // The panels a player can reach: those drawn after the last cover that is up.
        size_t firstReachable = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].object->name.str() == "CoverPanel" && shown[i].panel == shown[i].object) firstReachable = i;
        std::vector<const Shown*> buttons;
        for (size_t i = 0; i < shown.size(); ++i) {
            const Shown& s = shown[i];
            if (!Drawn(s) || s.object == &s.canvas->object()) continue;
            const std::string path = PathOf(*s.object);
            // Nothing is cut by the window's edge; what scrolls is cut by its view only.
            if (!s.masked) {
                EXPECT_TRUE(Inside(s.rect, window)) << path << " " << Describe(s.rect) << " leaves the window";
            }
            float scale = s.canvas->ScaleFactor(screen);
            if (auto* t = s.object->GetComponent<Text>(); t && t->enabled() && !t->PlainText().empty()) {
                Vec2 size = texts_->Extent(*t, s.rect.width, scale);
                EXPECT_LE(size.x, s.rect.width * 1.02f + 4) << path << " \"" << t->PlainText() << "\" is wider than its place";
                EXPECT_LE(size.y, s.rect.height + 0.15f * float(t->fontSize) * scale)
                    << path << " \"" << t->PlainText() << "\" is taller than its place (" << size.y << " > "
                    << s.rect.height << ")";
            }
            if (auto* img = s.object->GetComponent<Image>(); img && img->enabled() && img->sprite &&
                                                              img->type == Image::Type::Simple) {
                Rect pic = img->PictureRect(s.rect);
                float want = img->sprite->pixelWidth / img->sprite->pixelHeight;
                EXPECT_NEAR(pic.width / pic.height, want, want * 0.01f) << path << " changes its picture's shape";
            }
            if (auto* b = s.object->GetComponent<Button>(); b && b->enabled() && i > firstReachable &&
                                                            !s.masked && s.object->GetComponent<Graphic>())
                buttons.push_back(&s);
        }
        CheckDialogsFitTheirTexts(shown);
        // A side panel opened over the menu is a drawer: what lies wholly under it waits there.
        std::erase_if(buttons, [&](const Shown* b) {
            for (const Shown& s : shown)
                if (&s > b && s.panel == s.object && s.panel != b->panel && Drawn(s) && Inside(b->rect, s.rect, 0))
                    return true;
            return false;
        });
        for (const Shown* b : buttons) {
            const std::string path = PathOf(*b->object);
            Object* hit = HitTest(engine(), b->rect.center()).object;
            bool own = false;
            for (Object* o = hit; o && !own; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
                own = o == b->object;
            EXPECT_TRUE(own) << path << " is covered by " << (hit ? PathOf(*hit) : "nothing");
            for (const Shown* other : buttons)
                if (other < b && other->panel != b->panel) {
                    EXPECT_FALSE(Overlap(b->rect, other->rect))
                        << path << " " << Describe(b->rect) << " overlaps " << PathOf(*other->object) << " "
                        << Describe(other->rect);
                }
        }
    }

    // A dialog is about as big as its text: its text box leaves at most a line or two free
    // beside and below the text, unless the whole dialog is already a small one.
    void CheckDialogsFitTheirTexts(const std::vector<Shown>& shown) {
        const Vec2 screen = engine().screenSize();
        for (const Shown& s : shown) {
            const std::string name = s.object->name.str();
            if (name != "ConfirmContent" && name != "NotificationContent") continue;
            auto* t = s.object->GetComponent<Text>();
            if (!t || t->PlainText().empty()) continue;
            const float scale = s.canvas->ScaleFactor(screen);
            const Rect dialog = s.canvas->ScreenRect(*s.object->transform().parent(), screen);
            const Vec2 size = texts_->Extent(*t, s.rect.width, scale);
            const float em = t->fontSize * scale;
            const std::string what = PathOf(*s.object) + " \"" + t->PlainText().substr(0, 40) + "\"";
            if (dialog.width > kSmallDialog.x * scale) {
                EXPECT_LE(s.rect.width - size.x, 2 * em) << what << ": a box " << s.rect.width << " wide around lines "
                                                         << size.x << " wide";
            }
            if (dialog.height > kSmallDialog.y * scale) {
                EXPECT_LE(s.rect.height - size.y, 2 * em) << what << ": a box " << s.rect.height << " tall around lines "
                                                          << size.y << " tall";
            }
        }
    }
    static constexpr Vec2 kSmallDialog{960, 460};  // canvas units

    // Presses on the living enemy nearest the top of the window (where the card opens) and
    // follows the card frame by frame until it stands; returns where the press was.
    Vec2 OpenEnemyCard(CombatManager& cm) {
        Camera* cam = Camera::main();
        auto screenOf = [cam](Unit* u) {
            Vec3 p = cam->WorldToScreenPoint(u->transform().position());
            return Vec2{p.x, p.y};
        };
        Unit* chosen = nullptr;
        for (const auto& ref : cm.combatInfo.enemies)
            if (Unit* u = ref.get(); u && !u->unitStat.is_dead && (!chosen || screenOf(u).y > screenOf(chosen).y))
                chosen = u;
        if (!chosen) {
            ADD_FAILURE() << "no living enemy";
            return {};
        }
        const Vec2 at = screenOf(chosen);
        InputOf(engine()).QueuePointer(PointerEventKind::Down, at);
        InputOf(engine()).QueuePointer(PointerEventKind::Up, at);
        Object* card = engine().world().FindPath("Canvas/UnitInfoPanel");
        for (int i = 0; i < 20; ++i) {
            engine().Frame(0.05f);
            CheckMenuUncovered();
        }
        Frames(1);
        EXPECT_EQ(cm.selectedUnit.get(), chosen) << "the press did not reach the enemy";
        Rect cardRect;
        EXPECT_TRUE(card && ScreenRectOf(engine(), *card, cardRect));
        const Vec2 now = screenOf(chosen);
        EXPECT_FALSE(cardRect.Contains(now)) << "the card " << Describe(cardRect) << " hides the enemy it shows at ("
                                             << now.x << ", " << now.y << ")";
        return at;
    }
    // Advance and Retreat, wherever they show (inside the interface's rectangle), are not under
    // another panel.
    void CheckMenuUncovered() {
        Object* root = engine().world().FindPath("Canvas");
        Canvas* canvas = root ? root->GetComponent<Canvas>() : nullptr;
        ASSERT_TRUE(canvas);
        const Rect area = canvas->ScreenArea(engine().screenSize());
        for (const char* path : {"Canvas/MenuPanel/AdvanceButton", "Canvas/MenuPanel/RetreatButton"}) {
            Object* b = engine().world().FindPath(path);
            Rect r;
            if (!b || !b->activeInHierarchy() || !ScreenRectOf(engine(), *b, r)) continue;
            for (float fx : {0.1f, 0.5f, 0.9f})
                for (float fy : {0.1f, 0.5f, 0.9f}) {
                    Vec2 p{r.x + r.width * fx, r.y + r.height * fy};
                    if (!area.Contains(p)) continue;
                    Object* hit = HitTest(engine(), p).object;
                    bool own = hit && hit->transform().IsChildOf(b->transform().parent());
                    EXPECT_TRUE(own) << path << " is covered at (" << p.x << ", " << p.y << ") by "
                                     << (hit ? PathOf(*hit) : "nothing");
                }
        }
    }

    SDL_Surface* ReadFrame() {
        Frames(1);
        return vf::testing::ReadBack(SDL_GetRenderer(GameWindow()));
    }

    // Each text against what it is drawn on: the frame as it is and the frame without texts
    // differ exactly at the glyphs; their cores (the pixels that changed most) give the text's
    // colour as drawn, the frame without texts the colour under them.
    void CheckContrastAndShoot(const std::string& file) {
        // Still: a frame or two of game time must not move anything between the two pictures.
        SDL_Surface* with = ReadFrame();
        ASSERT_TRUE(with);
        EXPECT_EQ(IMG_SavePNG(with, (fs::path(VF_SCREENSHOT_DIR) / file).string().c_str()), 0);
        std::vector<Shown> shown = ShownObjects();
        std::vector<std::pair<Text*, float>> hidden;
        for (const Shown& s : shown)
            if (auto* t = s.object->GetComponent<Text>(); t && t->enabled() && Drawn(s)) {
                hidden.emplace_back(t, t->color.a);
                t->color.a = 0;
            }
        // Coloured runs carry their own colour: hidden through the tags' text.
        std::vector<std::pair<Text*, std::string>> tagged;
        for (auto& [t, a] : hidden)
            if (t->text.find("<color") != std::string::npos) {
                tagged.emplace_back(t, t->text);
                t->text = "";
            }
        SDL_Surface* without = ReadFrame();
        for (auto& [t, a] : hidden) t->color.a = a;
        for (auto& [t, s] : tagged) t->text = s;
        ASSERT_TRUE(without);
        const int h = with->h;
        auto pixel = [](SDL_Surface* s, int x, int y) {
            uint32_t v = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
            return std::array<int, 3>{int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
        };
        for (const Shown& s : shown) {
            auto* t = s.object->GetComponent<Text>();
            if (!t || !t->enabled() || !Drawn(s) || t->PlainText().empty()) continue;
            // Only what lies on top where it is drawn: a text under another panel or a dialog's
            // cover is not read there.
            Object* top = HitTest(engine(), Intersection(s.visible, s.rect).center()).object;
            bool onTop = top && top->transform().IsChildOf(&s.panel->transform());
            if (!onTop) continue;
            struct Px {
                int diff;
                std::array<int, 3> fg, bg;
            };
            std::vector<Px> glyph;
            int x0 = std::max(0, int(s.visible.x)), x1 = std::min(with->w, int(std::ceil(s.visible.xMax())));
            int y0 = std::max(0, h - int(std::ceil(s.visible.yMax()))), y1 = std::min(h, h - int(s.visible.y));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    auto a = pixel(with, x, y), b = pixel(without, x, y);
                    int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
                    if (d > 12) glyph.push_back({d, a, b});
                }
            if (glyph.size() < 12) continue;
            std::sort(glyph.begin(), glyph.end(), [](const Px& a, const Px& b) { return a.diff > b.diff; });
            glyph.erase(glyph.begin() + std::ptrdiff_t(std::max<size_t>(6, glyph.size() / 4)), glyph.end());
            double fg[3] = {0, 0, 0}, bg[3] = {0, 0, 0};
            for (const Px& p : glyph)
                for (int c = 0; c < 3; ++c) fg[c] += p.fg[size_t(c)], bg[c] += p.bg[size_t(c)];
            for (int c = 0; c < 3; ++c) fg[c] /= double(glyph.size()), bg[c] /= double(glyph.size());
            double lf = Luminance(fg[0], fg[1], fg[2]), lb = Luminance(bg[0], bg[1], bg[2]);
            double ratio = (std::max(lf, lb) + 0.05) / (std::min(lf, lb) + 0.05);
            EXPECT_GE(ratio, 4.5) << PathOf(*s.object) << " \"" << t->PlainText() << "\" in " << file << ": contrast "
                                  << ratio << " (text " << int(fg[0]) << "," << int(fg[1]) << "," << int(fg[2])
                                  << " on " << int(bg[0]) << "," << int(bg[1]) << "," << int(bg[2]) << ")";
        }
        SDL_FreeSurface(with);
        SDL_FreeSurface(without);
    }

    std::unique_ptr<App> app_;
    std::unique_ptr<TextRenderer> texts_;
    std::string lang_;
};

TEST_F(WindowShapes, TheWindowKeepsItsSmallestSize) {
    Start("eng");
    ASSERT_FALSE(HasFatalFailure());
    SDL_SetWindowSize(GameWindow(), 640, 360);
    Frames(3);
    int w = 0, h = 0;
    SDL_GetWindowSize(GameWindow(), &w, &h);
    EXPECT_GE(w, kMinWindowWidth);
    EXPECT_GE(h, kMinWindowHeight);
}

class WindowShapesIn : public WindowShapes, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowShapesIn, EveryMenuScreen) {
    Start(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    GameManager& gm = *GameManager::Instance;
    gm.OpenDifficultyPanel();
    Wait(0.5f);
    Screen("difficulty");
    Click("Canvas/DifficultyPanel/Normal");
    Screen("main");
    Click("Canvas/MenuPanel/StartBattle");
    Click("Canvas/MapPanel/Scroll View/Viewport/Content/Map/Stage_1");
    Screen("map");
    Click("Canvas/MapPanel/CloseButton");
    Click("Canvas/CurrentStatePanel/Upgrades");
    Screen("upgrades");
    Click("Canvas/UpgradesPanel/CloseButton");
    Click("Canvas/MenuPanel/Records");
    Screen("records");
    Click("Canvas/RecordsPanel/CloseButton");
    Click("Canvas/MenuPanel/Story");
    Screen("story");
    Click("Canvas/StoryPanel/CloseButton");
    Click("Canvas/MenuPanel/Settings");
    Screen("settings");
    Click("Canvas/SettingsPanel/ClearProgress");
    Screen("confirm");
    Click("Canvas/ConfirmPanel/YesButton");
    Screen("reset_notice");
    gm.OpenNotificationPanel(gm.GetLocalizedText("EndingStory") + "\n\n" + gm.GetLocalizedText("Difficulty") + " " +
                                 gm.GetLocalizedText("Normal") + "\n" + gm.GetLocalizedText("End"),
                             false);
    Wait(0.5f);
    Screen("ending");
}

TEST_P(WindowShapesIn, EveryBattleScreen) {
    Start(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    GameManager::Instance->saveData->violetCrystal = 2000;
    GameManager::Instance->saveData->skyCrystal = 2000;
    engine().LoadScene("Stage_1");
    Wait(0.5f);
    ASSERT_EQ(engine().activeScene().name(), "Stage_1");
    auto* cm = engine().world().FindObjectOfType<CombatManager>();
    ASSERT_TRUE(cm && GridManager::Instance);
    Screen("deployment");
    for (int i = 0; i < 3; ++i) GridManager::Instance->SpawnUnit();
    Wait(0.3f);
    // The enemy card, opened as a player does: a press on an enemy, in the windows of every
    // shape. While it slides in and the menu slides out, and once it is open, Advance and
    // Retreat are never hidden under it, and it never hides the enemy it shows.
    ASSERT_FALSE(cm->combatInfo.enemies.empty());
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Resize(shape);
        ASSERT_FALSE(HasFatalFailure());
        OpenEnemyCard(*cm);
        Click("Canvas/UnitInfoPanel/CloseButton");
        if (HasFatalFailure()) return;
    }
    Resize(kShapes[0]);
    OpenEnemyCard(*cm);
    Screen("enemy_card");
    Click("Canvas/UnitInfoPanel/CloseButton");
    Click("Canvas/MenuPanel/RetreatButton");
    Screen("retreat_confirm");
    Click("Canvas/ConfirmPanel/NoButton");
    Click("Canvas/MenuPanel/AdvanceButton");
    Wait(1.0f);
    Screen("fight");
    OpenEnemyCard(*cm);
    Screen("fight_enemy_card");
    cm->OpenResultsPanel(true);
    Wait(1.0f);
    Screen("results");
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowShapesIn, ::testing::Values("kor", "eng", "fra", "ger", "spa", "ita"));

}  // namespace
