// The largest battle, headless: Stage_21's 250 enemies against a full 8 x 20 grid of own units,
// fighting. One iteration is one frame (1/60 s) of the running battle, physics included; the goal
// is at most 1 ms of CPU on one core. The physics step's share is timed separately: from the end
// of the components' fixed-step callbacks to the end of the physics step (the contacts it
// delivers to the units included). A steady fighting frame must not touch the heap.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "CombatManager.h"
#include "GameManager.h"
#include "GridManager.h"
#include "Unit.h"
#include "harness/Harness.h"
#include "platform/core/EngineModule.h"

namespace {

using namespace platform;

// Thread CPU time: the benchmark's own work, whatever else the machine runs.
double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Marks the end of the units' FixedUpdate: created last, it runs last.
double gFixedUpdatesDone = 0;
double gPhysicsSeconds = 0;
class FixedStepMark : public Component {
public:
    void FixedUpdate() override { gFixedUpdatesDone = CpuSeconds(); }
};
// Added after the physics module, so its fixed step runs right after the physics step.
class PhysicsDoneMark : public EngineModule {
public:
    void FixedStep(Engine&, float) override { gPhysicsSeconds += CpuSeconds() - gFixedUpdatesDone; }
};

// Deployment order: mostly single-cell types, a sky tank now and then; the grid fills up.
const char* const kMix[] = {"robot_purple_club", "robot_sky_fist", "robot_purple_rifle", "robot_purple_club",
                            "robot_purple_rifle", "robot_sky_fist", "robot_purple_club", "robot_purple_rifle",
                            "tank_sky", "robot_purple_club"};

class Stage21Fight {
public:
    Stage21Fight() {
        ok_ = h_.Boot("Main");
        if (!ok_) return;
        h_.Step();
        h_.engine().AddModule(std::make_unique<PhysicsDoneMark>());
        ok_ = GameManager::Instance && GameManager::Instance->saveData;
    }
    bool ok() const { return ok_; }
    const std::string& error() { return error_; }

    // A fresh battle, started and fought for a second.
    bool Restart() {
        auto& save = *GameManager::Instance->saveData;
        save.violetCrystal = save.skyCrystal = 1000000;
        save.difficulty = 1;
        h_.LoadScene("Stage_21");
        h_.Step();
        cm_ = h_.Get<CombatManager>("CombatManager");
        GridManager* grid = GridManager::Instance.get();
        if (!cm_ || !grid || cm_->combatInfo.enemies.size() != 250) return Fail("Stage_21 did not start with 250 enemies");
        // Until not even a single-cell unit fits.
        for (int i = 0; i < 400; ++i) {
            size_t before = cm_->combatInfo.allies.size();
            for (const char* id : {kMix[i % std::size(kMix)], "robot_purple_club"}) {
                grid->selected_unit_id = id;
                grid->MoveSpawnSpotDown(true);
                grid->SpawnUnit();
                if (cm_->combatInfo.allies.size() > before) break;
            }
            if (cm_->combatInfo.allies.size() == before) break;
        }
        allies_ = cm_->combatInfo.allies.size();
        Object::Create("FixedStepMark")->AddComponent<FixedStepMark>();
        h_.Step();
        cm_->CombatStart();
        if (!cm_->combatInfo.combat_start) return Fail("the battle did not start");
        h_.Step(60);
        frames_ = 0;
        return true;
    }
    // One fighting frame; a new battle when this one has run its window or is nearly decided.
    bool Frame(benchmark::State& state, int window) {
        if (frames_ >= window || !cm_->combatInfo.combat_start) {
            state.PauseTiming();
            double physics = gPhysicsSeconds;  // the set-up's steps do not count
            bool restarted = Restart();
            gPhysicsSeconds = physics;
            state.ResumeTiming();
            if (!restarted) return false;
        }
        double t0 = CpuSeconds();
        h_.Step();
        cpuSeconds_ += CpuSeconds() - t0;
        ++frames_;
        return true;
    }
    // CPU time of the fighting frames so far, set-up excluded.
    double cpuSeconds() const { return cpuSeconds_; }
    size_t Living(bool allies) const {
        size_t n = 0;
        for (const auto& u : allies ? cm_->combatInfo.allies : cm_->combatInfo.enemies) n += u && !u->unitStat.is_dead;
        return n;
    }
    size_t alliesDeployed() const { return allies_; }
    vf::testing::Harness& h() { return h_; }

private:
    bool Fail(const char* why) {
        error_ = why;
        return false;
    }
    vf::testing::Harness h_;
    bool ok_ = false;
    std::string error_;
    CombatManager* cm_ = nullptr;
    size_t allies_ = 0;
    int frames_ = 0;
    double cpuSeconds_ = 0;
};

constexpr int kWindow = 600;  // ten seconds of fighting per battle

void BM_Stage21FightFrame(benchmark::State& state) {
    Stage21Fight fight;
    if (!fight.ok() || !fight.Restart()) {
        state.SkipWithError(fight.ok() ? fight.error().c_str() : "no game manager after Main");
        return;
    }
    gPhysicsSeconds = 0;
    size_t livingAllies = 0, livingEnemies = 0;
    for (auto _ : state) {
        if (!fight.Frame(state, kWindow)) {
            state.SkipWithError(fight.error().c_str());
            return;
        }
        state.PauseTiming();
        livingAllies += fight.Living(true);
        livingEnemies += fight.Living(false);
        state.ResumeTiming();
    }
    double n = double(state.iterations());
    const double frameUs = fight.cpuSeconds() / n * 1e6;
    state.counters["frame_cpu_us"] = frameUs;
    state.counters["physics_us"] = gPhysicsSeconds / n * 1e6;
    state.counters["physics_share"] = gPhysicsSeconds / fight.cpuSeconds();
    state.counters["allies_deployed"] = double(fight.alliesDeployed());
    state.counters["allies_alive"] = double(livingAllies) / n;
    state.counters["enemies_alive"] = double(livingEnemies) / n;
    if (!fight.h().crashReports().empty())
        state.SkipWithError(fight.h().crashReports().front().message.c_str());
    else if (frameUs > 1000)
        state.SkipWithError("a fighting frame costs more than 1 ms of CPU");
}
BENCHMARK(BM_Stage21FightFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_Stage21FightFrameAllocations(benchmark::State& state) {
    Stage21Fight fight;
    if (!fight.ok() || !fight.Restart()) {
        state.SkipWithError(fight.ok() ? fight.error().c_str() : "no game manager after Main");
        return;
    }
    // Fifteen seconds of one battle, after its first second.
    bench::MeasureAllocations(state, "allocs_per_frame", [&] { fight.h().Step(); });
}
BENCHMARK(BM_Stage21FightFrameAllocations)->Iterations(900)->Unit(benchmark::kMicrosecond);

}  // namespace
