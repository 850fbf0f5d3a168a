#pragma once
// Plays a stage the way the game reaches it: boot "Main", then load the stage. Also a copy of
// the game's resources with a few extra scenes and templates for the faults a shipped scene
// never has.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>
#include <string>
#include <unistd.h>

#include "CombatManager.h"
#include "GameManager.h"
#include "GridManager.h"
#include "GridSlot.h"
#include "HPBar.h"
#include "HPBarManager.h"
#include "ProjectilePool.h"
#include "SoundManager.h"
#include "Unit.h"
#include "harness/Harness.h"
#include "platform/EntryPoints.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/Json.h"
#include "platform/io/Template.h"

namespace battle {

namespace fs = std::filesystem;
using platform::Vec2;
using platform::Vec3;

// The game's resources plus test scenes, copied once per test run.
class TestResources {
public:
    static const fs::path& Dir() {
        static TestResources instance;
        return instance.dir_;
    }

private:
    TestResources() {
        dir_ = fs::temp_directory_path() / ("vf-battle-res-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::copy(VF_TEST_RESOURCES, dir_, fs::copy_options::recursive);
        platform::Json stage = platform::Json::parse(Read("scenes/Stage_1.json"));
        // The same battle screen under names that pick no layout.
        Write("scenes/stage_1.json", stage.dump(2));
        Write("scenes/Stage_22.json", stage.dump(2));
        // Grids too small for the game.
        for (auto [name, w, h] : {std::tuple{"Stage_Narrow", 1, 4}, std::tuple{"Stage_NoGrid", 0, 0}}) {
            platform::Json s = stage;
            for (auto& o : s["objects"])
                if (o.value("name", "") == "GridManager") {
                    o["components"][0]["gridWidth"] = w;
                    o["components"][0]["gridHeight"] = h;
                }
            Write(std::string("scenes/") + name + ".json", s.dump(2));
        }
        // A unit template of neither side.
        platform::Json neutral = platform::Json::parse(Read("Prefabs/rhino_small_prefab.json"));
        neutral["tag"] = "Untagged";
        Write("Prefabs/neutral_prefab.json", neutral.dump(2));
    }
    ~TestResources() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(dir_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(dir_ / rel, std::ios::binary | std::ios::trunc) << text;
    }
    fs::path dir_;
};

inline vf::testing::HarnessOptions Options(platform::SystemLanguage language = platform::SystemLanguage::English) {
    vf::testing::HarnessOptions o;
    o.resourcesDir = TestResources::Dir();
    o.language = language;
    return o;
}

std::string Describe(const std::vector<platform::CrashReport>& reports);

// A stage reached from "Main", with the managers at hand.
class Battle {
public:
    explicit Battle(vf::testing::HarnessOptions options = Options()) : h(std::move(options)) {}

    // Boots "Main", lets the caller change the saved progress, then loads the stage and runs
    // the frame in which the units start.
    bool Start(const std::string& stage, const std::function<void(GameManager::SaveData&)>& before = {}) {
        if (!h.Boot("Main")) {
            ADD_FAILURE() << h.bootError();
            return false;
        }
        h.Step();
        if (!GameManager::Instance || !GameManager::Instance->saveData) {
            ADD_FAILURE() << "no game manager after Main";
            return false;
        }
        if (before) before(*GameManager::Instance->saveData);
        h.LoadScene(stage);
        h.Step();
        return h.activeScene() == stage;
    }
    // Enough crystals for any deployment a test makes.
    static void Rich(GameManager::SaveData& s) {
        s.violetCrystal = 100000;
        s.skyCrystal = 100000;
    }

    CombatManager& cm() { return *h.Get<CombatManager>("CombatManager"); }
    GridManager& grid() { return *GridManager::Instance; }
    HPBarManager& bars() { return *HPBarManager::Instance; }
    GameManager& gm() { return *GameManager::Instance; }
    GameManager::CharacterStat& stat(const std::string& id) { return gm().characters.at(id); }

    bool Click(const std::string& canvasPath) { return h.Click("Canvas/" + canvasPath); }
    bool Deploy() { return Click("UnitsPanel/DeployButton"); }
    bool Select(const std::string& buttonName) { return Click("UnitsPanel/" + buttonName); }

    Vec2 Screen(Vec2 world) { return h.WorldToScreen(world); }
    Vec2 Screen(Vec3 world) { return h.WorldToScreen(world.xy()); }
    Vec2 CellScreen(int x, int y) { return Screen(grid().CellPosition(x, y)); }
    // Press on a world point and release there, one frame each.
    void Tap(Vec2 world) {
        h.PointerDown(Screen(world));
        h.Step();
        h.PointerUp(Screen(world));
        h.Step();
    }
    // Press on a world point, move over a few frames and release at another.
    void DragWorld(Vec2 from, Vec2 to, int steps = 4) { h.Drag(Screen(from), Screen(to), steps); }

    Unit* Ally(size_t i) { return i < cm().combatInfo.allies.size() ? cm().combatInfo.allies[i].get() : nullptr; }
    Unit* Enemy(size_t i) { return i < cm().combatInfo.enemies.size() ? cm().combatInfo.enemies[i].get() : nullptr; }
    // The point a unit was placed for: its position less its adjust offsets.
    static Vec2 PlacedAt(const Unit& u) {
        Vec3 p = u.transform().position();
        return {p.x - u.adjust_x, p.y - u.adjust_y};
    }
    // Interface sounds started since the last call.
    int UISounds() {
        int n = 0;
        for (platform::Object* o : h.engine().world().objects())
            if (o->name == "UISound" && o->IsAlive())
                n += seen_.insert({o->handleSlot(), o->handleGeneration()}).second;
        return n;
    }
    // Places one unit of a type from the units panel, as the player does.
    bool DeployType(const std::string& buttonName) { return Select(buttonName) && Deploy(); }
    // The advance button; true when the battle runs.
    bool Advance() { return Click("MenuPanel/AdvanceButton") && cm().combatInfo.combat_start; }
    bool ResultsShown() { return cm().ResultsPanel && cm().ResultsPanel->activeSelf(); }
    // Runs the battle until the results panel opens, at most the given seconds of game time.
    // Fails the test when a living unit is found attacking outside an attack animation, which
    // would stand it still for the rest of the battle.
    bool FightToResults(float maxSeconds) {
        for (float t = 0; t < maxSeconds && !ResultsShown(); t += h.frameDelta()) {
            h.Step();
            if (!ResultsShown()) CheckNobodyFrozen();
        }
        return ResultsShown();
    }
    void CheckNobodyFrozen() {
        for (const auto* list : {&cm().combatInfo.allies, &cm().combatInfo.enemies})
            for (const auto& ref : *list) {
                Unit* u = ref.get();
                if (!u || u->unitStat.is_dead || !u->isAttacking()) continue;
                auto* a = u->GetComponent<platform::Animator>();
                std::string_view state = a ? a->currentStateName() : std::string_view{};
                if (state.substr(0, 6) != "Attack")
                    ADD_FAILURE() << u->unitStat.character_id << " attacks in the state '" << state << "'";
            }
    }
    // Kills a unit the way a hit does, crediting nobody.
    static void Kill(Unit* u) {
        if (u) u->GetDamage(1e9f, nullptr);
    }
    size_t Living(bool allies) {
        size_t n = 0;
        for (const auto& u : allies ? cm().combatInfo.allies : cm().combatInfo.enemies) n += u && !u->unitStat.is_dead;
        return n;
    }
    int Status(Unit* u) { return u->GetComponent<platform::Animator>()->GetInteger("status"); }
    // Sources of the sound manager playing this clip now.
    int Playing(const std::string& clip) {
        const auto* c = platform::ResourceLoader::Load<platform::AudioClip>("sound/" + clip);
        int n = 0;
        for (platform::AudioSource* s : platform::AudioSystem::Of(h.engine()).playing()) n += s->clip == c;
        return n;
    }
    const platform::AudioClip* Music() {
        std::vector<platform::AudioSource*> sources;
        SoundManager::Instance->object().GetComponents(sources);
        return sources.empty() ? nullptr : sources.front()->clip;
    }
    platform::Text* Text(const std::string& canvasPath) { return h.Get<platform::Text>("Canvas/" + canvasPath); }
    platform::Button* ButtonAt(const std::string& canvasPath) { return h.Get<platform::Button>("Canvas/" + canvasPath); }

    vf::testing::Harness h;

private:
    std::set<std::pair<uint32_t, uint32_t>> seen_;
};

inline std::string Describe(const std::vector<platform::CrashReport>& reports) {
    std::string s;
    for (const auto& r : reports) s += "\n  " + r.message;
    return s;
}

}  // namespace battle
