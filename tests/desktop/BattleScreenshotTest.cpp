// The first stage in a real window: with units deployed, the field, the grid, the units with
// their bars and the battle screen are drawn where they belong; in the middle of the fight, the
// units, their bars and the hit and explosion effects are (the fourth stage, thirty enemies).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "CombatManager.h"
#include "GameManager.h"
#include "GridManager.h"
#include "HPBarManager.h"
#include "HPBar.h"
#include "ProjectilePool.h"
#include "Unit.h"
#include "platform/anim/Animator.h"
#include "desktop/Picture.h"
#include "desktop/XvfbServer.h"
#include "harness/Harness.h"
#include "platform/backend/App.h"
#include "platform/backend/sdl/DesktopBackend.h"
#include "platform/render/Camera.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

using vf::testing::Rgb;
using Shot = vf::testing::Picture;

// Deploys five units, lets the backend save one frame as a picture, then counts pixels of expected
// colours around points worked out from world positions. Nothing is compared with a stored
// picture.
TEST(BattleScreenshot, TheFirstStageWithUnitsDeployedIsDrawn) {
    vf::testing::XvfbServer server;
    if (!server.running() && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X server: " << server.error();
    // The process id keeps test processes running at the same time out of each other's data.
    fs::path dir = fs::temp_directory_path() / ("vf-battle-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Kept next to the test binary for a look.
    const fs::path shot = fs::path(VF_DESKTOP_SHOT_DIR) / "Stage_1_deployed.png";
    // A picture left by an earlier run would otherwise be read below as if this run had saved it.
    fs::remove(shot);
    const int kShotFrame = 12;
    {
        // The inner block ends the App's life before the picture is read and its data folder is
        // deleted.
        EngineOptions options;
        options.dataDir = dir / "data";
        options.resourcesDir = VF_TEST_RESOURCES;
        options.seed = 1;
        options.systemLanguage = SystemLanguage::English;
        DesktopOptions desktop;
        desktop.screenshotPath = shot.string();
        desktop.screenshotFrames = kShotFrame;
        desktop.vsync = false;
        App app(options, MakeDesktopBackend(desktop));
        platform::Status booted = app.Boot("Main");
        ASSERT_TRUE(booted) << booted.error();
        app.Step();
        ASSERT_TRUE(GameManager::Instance && GameManager::Instance->saveData);
        // The amounts are set while the Main scene is up, before Stage_1 is loaded and units are
        // spawned.
        GameManager::Instance->saveData->violetCrystal = 2000;
        GameManager::Instance->saveData->skyCrystal = 2000;
        app.engine().LoadScene("Stage_1");
        app.Step();
        app.Step();
        ASSERT_EQ(app.engine().activeScene().name(), "Stage_1");
        auto* cm = app.engine().world().FindObjectOfType<CombatManager>();
        GridManager* grid = GridManager::Instance.get();
        ASSERT_TRUE(cm && grid);
        // Three clubs down the right-hand column, a sky tank and a rifle.
        for (int i = 0; i < 3; ++i) grid->SpawnUnit();
        // SelectUnit decides what the next SpawnUnit places, so each pair must keep this order.
        // The three clubs above come from the selection the stage starts with.
        cm->SelectUnit("tank_sky", cm->TankSky.get());
        grid->SpawnUnit();
        cm->SelectUnit("robot_purple_rifle", cm->RobotPurpleRifle.get());
        grid->SpawnUnit();
        // Three clubs, a tank and a rifle. A spawn that failed stops the test here, before missing
        // units could show up as puzzling colour counts.
        ASSERT_EQ(cm->combatInfo.allies.size(), 5u);
        while (!app.engine().quitRequested() && app.engine().time().frameCount < kShotFrame + 5) app.Step();
        // A machine without a sound device says so; nothing else may be reported.
        for (const auto& r : app.engine().crashReporter().reports())
            EXPECT_EQ(r.message.rfind("audio:", 0), 0u) << r.message;
    }
    Shot pic(shot);
    ASSERT_TRUE(pic.ok()) << "no screenshot at " << shot;
    fs::remove_all(dir);

    // Camera at (4, 0), half height 8: 45 pixels a world unit, world (4, 0) at (640, 360).
    auto px = [](float wx, float wy) { return std::pair<int, int>{int(640 + (wx - 4) * 45), int(360 + wy * 45)}; };
    // Colours of the art: unit bodies, bar fills, and the see-through cells over the ground.
    const Rgb violet{0x8a, 0x55, 0xe6}, sky{0x4f, 0xc3, 0xf2}, green{0x4c, 0xd9, 0x64}, red{0xef, 0x4b, 0x3f},
        spot{0xae, 0xa2, 0x3e}, freeCell{0x76, 0x89, 0x61}, ground{0x5d, 0x74, 0x44}, darkPanel{0x2b, 0x21, 0x50},
        statPanel{0x1f, 0x4a, 0x6e};
    // One place to look at: at least `atLeast` pixels near `at` must match `colour` within
    // `tolerance`, with `half` setting how far around the point Count looks.
    struct Probe {
        const char* what;
        std::pair<int, int> at;
        int half;
        Rgb colour;
        int atLeast;
        int tolerance = 40;
    };
    // World points go through px, which cuts off fractions: (4.5, 5.5) becomes x = 640 + 0.5 * 45
    // = 662 and y = 360 + 5.5 * 45 = 607. The two panels are given directly in pixels. The free
    // cell and the ground differ by just 25, 21 and 29 in red, green and blue, less than the
    // default tolerance of 40, so they need the tighter 12 to be told apart.
    const Probe probes[] = {
        {"a club on the top right cell", px(4.5f, 5.5f), 12, violet, 15},
        {"the sky tank below the clubs", px(4, 2.5f), 20, sky, 30},
        {"the club's green bar above it", px(4.5f, 6.2f), 8, green, 10},
        {"an enemy's red bar", px(8.5f, 2.7f), 8, red, 10},
        {"the yellow spawn spot below the rifle", px(4.5f, 0.5f), 15, spot, 100, 12},
        {"a free cell at the bottom left of the grid", px(-0.5f, -5.5f), 8, freeCell, 100, 12},
        {"the ground between the grid and the enemies", px(7, -3), 8, ground, 100, 12},
        {"the units panel", {190, 90}, 6, darkPanel, 100, 8},
        {"its stat panel", {190, 300}, 20, statPanel, 600, 8},
    };
    // EXPECT rather than ASSERT, so one run reports every probe that fails.
    for (const Probe& p : probes)
        EXPECT_GE(pic.Count(p.at.first, p.at.second, p.half, p.colour, p.tolerance), p.atLeast)
            << p.what << " around (" << p.at.first << ", " << p.at.second << ")";
}

// Mid-fight: the frames run at a steady sixtieth of a second and only the last three are shown,
// the third saved. The moment is chosen three seconds or more into the battle, while an explosion
// and a hit are showing and both sides still stand.
TEST(BattleScreenshot, MidFightUnitsBarsAndEffectsAreDrawn) {
    vf::testing::XvfbServer server;
    if (!server.running() && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X server: " << server.error();
    fs::path dir = fs::temp_directory_path() / ("vf-battle-fight-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shot = fs::path(VF_DESKTOP_SHOT_DIR) / "Stage_4_mid_fight.png";
    fs::remove(shot);
    // Where things are in the saved frame: pixels from the lower left, and the side.
    using Pixel = std::pair<int, int>;
    // The side is kept with the position because it decides which colours are looked for later.
    struct Seen {
        Pixel at;
        bool ally;
    };
    // Declared outside the block below: they are filled while the App lives and compared with the
    // picture after it is gone.
    std::vector<Seen> units, bars;
    std::vector<Pixel> explosions, hits;
    {
        EngineOptions options;
        options.dataDir = dir / "data";
        options.resourcesDir = VF_TEST_RESOURCES;
        options.seed = 3;
        options.systemLanguage = SystemLanguage::English;
        DesktopOptions desktop;
        desktop.screenshotPath = shot.string();
        // Counts shown frames. The simulated ones leave out EndFrame, so hundreds of them can pass
        // before the first of these three.
        desktop.screenshotFrames = 3;
        desktop.vsync = false;
        App app(options, MakeDesktopBackend(desktop));
        platform::Status booted = app.Boot("Main");
        ASSERT_TRUE(booted) << booted.error();
        Engine& engine = app.engine();
        // A fixed time step, together with the fixed seed, keeps the course of the battle from
        // depending on how fast the machine runs.
        auto frame = [&] { engine.Frame(1.0f / 60.0f); };
        frame();
        ASSERT_TRUE(GameManager::Instance && GameManager::Instance->saveData);
        GameManager::Instance->saveData->violetCrystal = 5000;
        GameManager::Instance->saveData->skyCrystal = 5000;
        engine.LoadScene("Stage_4");
        frame();
        frame();
        auto* cm = engine.world().FindObjectOfType<CombatManager>();
        GridManager* grid = GridManager::Instance.get();
        ASSERT_TRUE(cm && grid && ProjectilePool::Instance);
        const std::pair<const char*, Image*> squad[] = {
            {"robot_purple_club", cm->RobotPurpleClub.get()},   {"robot_purple_club", cm->RobotPurpleClub.get()},
            {"robot_sky_fist", cm->RobotSkyFist.get()},         {"robot_purple_rifle", cm->RobotPurpleRifle.get()},
            {"robot_purple_rifle", cm->RobotPurpleRifle.get()}, {"tank_purple", cm->TankPurple.get()},
            {"tank_purple", cm->TankPurple.get()},              {"tank_sky", cm->TankSky.get()}};
        // Selects before every spawn, even for two of a kind in a row, so an entry does not depend
        // on the one before it.
        for (auto [id, image] : squad) {
            cm->SelectUnit(id, image);
            grid->SpawnUnit();
        }
        ASSERT_EQ(cm->combatInfo.allies.size(), 8u);
        frame();
        cm->CombatStart();
        ASSERT_TRUE(cm->combatInfo.combat_start);
        // World positions of the active pool objects called `name` whose animation has got no
        // further than `before`, a share of its length: 0.5 accepts the first half, 1 the whole of
        // one play. Objects with these names are expected to carry an Animator.
        auto showing = [](const char* name, float before) {
            std::vector<Vec3> out;
            for (Transform* t : ProjectilePool::Instance->transform().children()) {
                Object& o = t->object();
                if (o.name != name || !o.activeSelf()) continue;
                if (o.GetComponent<Animator>()->normalizedTime() <= before) out.push_back(o.transform().position());
            }
            return out;
        };
        // Counts by is_dead instead of taking the list's size, as a list may still hold units that
        // have died.
        auto living = [&](bool allies) {
            int n = 0;
            for (const auto& u : allies ? cm->combatInfo.allies : cm->combatInfo.enemies) n += !u->unitStat.is_dead;
            return n;
        };
        bool chosen = false;
        // Gives the fight at most 2400 frames, 40 seconds of game time, to reach a fitting moment;
        // i >= 180 is the three-second mark. Effects are accepted early in their animations (0.5
        // and 0.4) because three more frames run before the picture is taken, and they must still
        // be visible then.
        for (int i = 0; i < 60 * 40 && !chosen; ++i) {
            frame();
            chosen = i >= 180 && !showing("potan", 0.5f).empty() && !showing("bullet", 0.4f).empty() && living(true) >= 4 &&
                     living(false) >= 4;
        }
        ASSERT_TRUE(chosen) << "no moment with an explosion and a hit showing";
        for (int i = 0; i < 3 && !engine.quitRequested(); ++i) {
            frame();
            // Positions are read after the third frame's update and before EndFrame draws it, so
            // they match the saved pixels. Reading them a frame earlier or later would be off by
            // whatever moved in between.
            if (i == 2) {
                // What the saved frame holds.
                Camera* cam = Camera::main();
                auto px = [cam](Vec3 world) {
                    Vec3 p = cam->WorldToScreenPoint(world);
                    return Pixel{int(p.x), int(p.y)};
                };
                // Pointers let one loop walk both lists without copying them.
                for (const auto* list : {&cm->combatInfo.allies, &cm->combatInfo.enemies})
                    for (const auto& u : *list)
                        if (!u->unitStat.is_dead) units.push_back({px(u->transform().position()), u->unitStat.is_ally});
                for (const auto& ref : HPBarManager::Instance->bars) {
                    // A bar may have no unit, a dead one or be hidden; none of these can be
                    // expected in the picture.
                    Unit* u = ref->unit_script.get();
                    if (u && !u->unitStat.is_dead && ref->object().activeInHierarchy())
                        bars.push_back({px(ref->transform().position()), u->unitStat.is_ally});
                }
                // The limit is now 1, since effects chosen early have moved on by three frames.
                for (Vec3 e : showing("potan", 1)) explosions.push_back(px(e));
                for (Vec3 e : showing("bullet", 1)) hits.push_back(px(e));
            }
            // Drawing and the count towards the screenshot happen here, which is why the loops
            // above could run without it.
            app.backend().EndFrame(engine);
        }
        EXPECT_TRUE(engine.quitRequested()) << "the third shown frame is saved";
        // With a start position of 0, rfind can match only at the very beginning, so a result of 0
        // means the message starts with "audio:".
        for (const auto& r : engine.crashReporter().reports()) EXPECT_EQ(r.message.rfind("audio:", 0), 0u) << r.message;
    }
    Shot pic(shot);
    ASSERT_TRUE(pic.ok()) << "no screenshot at " << shot;
    fs::remove_all(dir);
    // Empty lists would leave the checks below with nothing to look for.
    ASSERT_FALSE(explosions.empty() || hits.empty() || units.empty() || bars.empty());

    // True when the whole square around the point lies in the 1280 by 720 picture. With half 18, x
    // may run from 18 to 1261 and y from 18 to 701. Units beyond the edge are left out instead of
    // being counted as not drawn.
    auto inside = [](Pixel p, int half) {
        return p.first - half >= 0 && p.second - half >= 0 && p.first + half < 1280 && p.second + half < 720;
    };
    const Rgb violet{0x8a, 0x55, 0xe6}, sky{0x4f, 0xc3, 0xf2}, rhino{0xa8, 0x98, 0x8a}, green{0x4c, 0xd9, 0x64},
        red{0xef, 0x4b, 0x3f}, fire{0xff, 0xb0, 0x40};
    int unitsSeen = 0, barsSeen = 0, checked = 0;
    for (const Seen& u : units) {
        Pixel p = u.at;
        if (!inside(p, 18)) continue;
        ++checked;
        // The squad mixes violet and sky units and Seen does not record which is which, so both
        // colours are added up for an ally. Enemies are sought in one colour, with a tighter
        // tolerance.
        int n = u.ally ? pic.Count(p.first, p.second, 18, violet) + pic.Count(p.first, p.second, 18, sky)
                       : pic.Count(p.first, p.second, 18, rhino, 30);
        unitsSeen += n >= 10;
    }
    // A share of very few units would prove little, so at least eight must be inside the picture.
    EXPECT_GE(checked, 8);
    // Four fifths in whole numbers: of 15 units checked, 12 must be found, as 12 * 10 = 15 * 8.
    // The rest leaves room for units covered by something else.
    EXPECT_GE(unitsSeen * 10, checked * 8) << unitsSeen << " of " << checked << " units drawn";
    checked = 0;
    for (const Seen& bar : bars) {
        Pixel p = bar.at;
        if (!inside(p, 6)) continue;
        ++checked;
        barsSeen += pic.Count(p.first, p.second, 4, bar.ally ? green : red) >= 5;
    }
    EXPECT_GE(checked, 8);
    EXPECT_GE(barsSeen * 10, checked * 8) << barsSeen << " of " << checked << " bars drawn";
    int effects = 0;
    // The test for being inside comes first, so Count is skipped for points too near the edge.
    // Each explosion found adds one, and one is enough.
    for (Pixel e : explosions) effects += inside(e, 20) && pic.Count(e.first, e.second, 20, fire, 60) >= 40;
    EXPECT_GE(effects, 1) << "an explosion";
    effects = 0;
    // Hits are sought in a smaller square than explosions and need fewer matching pixels, 8
    // instead of 40.
    for (Pixel e : hits) effects += inside(e, 8) && pic.Count(e.first, e.second, 8, fire, 60) >= 8;
    EXPECT_GE(effects, 1) << "a hit";
}

}  // namespace
