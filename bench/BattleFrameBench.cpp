// The largest battle, headless: Stage_21's 250 enemies against a full 8 x 20 grid of own units,
// fighting. One iteration is one frame (1/60 s) of the running battle, physics included. Every
// frame of every fight counts, from the advance button to the end of the battle: the goal is at
// most 1 ms of CPU on one core at p99, not only on average. Box2D's own b2World::Step is timed
// inside the same frames, so our share beside it shows. The growth benchmark stacks further lines
// of the same armies (x2, x4, x8), and a steady fighting frame must not touch the heap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Box2DStepTimer.h"
#include "CombatManager.h"
#include "GameManager.h"
#include "GridManager.h"
#include "Unit.h"
#include "harness/Harness.h"

namespace {

using namespace platform;

// Deployment order: mostly single-cell types, a sky tank now and then; the grid fills up.
const char* const kMix[] = {"robot_purple_club", "robot_sky_fist", "robot_purple_rifle", "robot_purple_club",
                            "robot_purple_rifle", "robot_sky_fist", "robot_purple_club", "robot_purple_rifle",
                            "tank_sky", "robot_purple_club"};

// CPU time of each fighting frame and of Box2D's steps in it.
struct FrameTimes {
    std::vector<double> frame, box2d;
    void Reserve(size_t n) {
        frame.reserve(n);
        box2d.reserve(n);
    }
    static double Sum(const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return s;
    }
    // The q-quantile of the frame times (nearest rank).
    double Quantile(double q) const {
        if (frame.empty()) return 0;
        std::vector<double> sorted = frame;
        std::sort(sorted.begin(), sorted.end());
        size_t rank = size_t(std::ceil(q * double(sorted.size())));
        return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
    }
    void Report(benchmark::State& state) const {
        double n = double(frame.size()), total = Sum(frame), step = Sum(box2d);
        state.counters["frame_cpu_us"] = total / n * 1e6;
        state.counters["frame_p50_us"] = Quantile(0.5) * 1e6;
        state.counters["frame_p99_us"] = Quantile(0.99) * 1e6;
        state.counters["frame_worst_us"] = Quantile(1.0) * 1e6;
        state.counters["box2d_step_us"] = step / n * 1e6;
        state.counters["ours_us"] = (total - step) / n * 1e6;
        // The whole frame against Box2D's own step in it.
        state.counters["frame_per_box2d"] = step > 0 ? total / step : 0;
    }
};

class Stage21Fight {
public:
    Stage21Fight() {
        ok_ = h_.Boot("Main");
        if (!ok_) return;
        h_.Step();
        ok_ = GameManager::Instance && GameManager::Instance->saveData;
    }
    bool ok() const { return ok_; }
    const std::string& error() { return error_; }

    // A fresh battle with `copies` lines of each army, started.
    bool Restart(int copies = 1) {
        auto& save = *GameManager::Instance->saveData;
        save.violetCrystal = save.skyCrystal = 1000000000;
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
        AddLines(cm_->combatInfo.allies, -1, copies);
        AddLines(cm_->combatInfo.enemies, 1, copies);
        h_.Step();
        cm_->CombatStart();
        if (!cm_->combatInfo.combat_start) return Fail("the battle did not start");
        return true;
    }
    bool fighting() const { return cm_ && cm_->combatInfo.combat_start; }
    // One frame, timed.
    void Frame(FrameTimes& times) {
        double step0 = bench::Box2DStepSeconds();
        double t0 = bench::ThreadCpuSeconds();
        h_.Step();
        times.frame.push_back(bench::ThreadCpuSeconds() - t0);
        times.box2d.push_back(bench::Box2DStepSeconds() - step0);
    }
    size_t Living(bool allies) const {
        size_t n = 0;
        for (const auto& u : allies ? cm_->combatInfo.allies : cm_->combatInfo.enemies) n += u && !u->unitStat.is_dead;
        return n;
    }
    size_t units() const { return cm_->combatInfo.allies.size() + cm_->combatInfo.enemies.size(); }
    size_t alliesDeployed() const { return allies_; }
    vf::testing::Harness& h() { return h_; }

private:
    bool Fail(const char* why) {
        error_ = why;
        return false;
    }
    // Further lines of the same units behind an army (away from the other side), one army's
    // width and a cell apart each.
    void AddLines(std::vector<Ref<Unit>>& army, float away, int copies) {
        if (copies <= 1 || army.empty()) return;
        struct Placed {
            std::string id;
            Vec3 at;
        };
        std::vector<Placed> line;
        float lo = 1e30f, hi = -1e30f;
        for (const auto& ref : army) {
            Unit* u = ref.get();
            if (!u) continue;
            Vec3 p = u->transform().position();
            // An enemy is summoned at its place less its template's adjustment.
            if (!u->unitStat.is_ally) p = {p.x - u->adjust_x, p.y - u->adjust_y, p.z};
            line.push_back({u->unitStat.character_id, p});
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        float width = hi - lo + 0.6f;
        // Eight copies of both armies are more units than a battle takes from its content.
        cm_->maxUnitsPerBattle = std::max(cm_->maxUnitsPerBattle, CombatManager::kMaxUnitsPerBattle * size_t(copies));
        for (int k = 1; k < copies; ++k)
            for (const Placed& p : line)
                cm_->SummonCharacter(p.id, {p.at.x + away * width * float(k), p.at.y, p.at.z}, nullptr);
    }
    vf::testing::Harness h_;
    bool ok_ = false;
    std::string error_;
    CombatManager* cm_ = nullptr;
    size_t allies_ = 0;
};

// Long enough for any Stage_21 fight; one that still runs is cut there.
constexpr int kLongestFight = 60 * 180;

void BM_Stage21FightFrame(benchmark::State& state) {
    Stage21Fight fight;
    if (!fight.ok() || !fight.Restart()) {
        state.SkipWithError(fight.ok() ? fight.error().c_str() : "no game manager after Main");
        return;
    }
    FrameTimes times;
    times.Reserve(1 << 20);
    size_t livingAllies = 0, livingEnemies = 0, fights = 1;
    int frames = 0;
    for (auto _ : state) {
        if (!fight.fighting() || frames >= kLongestFight) {
            state.PauseTiming();
            bool restarted = fight.Restart();
            frames = 0;
            ++fights;
            state.ResumeTiming();
            if (!restarted) {
                state.SkipWithError(fight.error().c_str());
                return;
            }
        }
        fight.Frame(times);
        ++frames;
        livingAllies += fight.Living(true);
        livingEnemies += fight.Living(false);
    }
    double n = double(state.iterations());
    times.Report(state);
    state.counters["fights"] = double(fights);
    state.counters["allies_deployed"] = double(fight.alliesDeployed());
    state.counters["allies_alive"] = double(livingAllies) / n;
    state.counters["enemies_alive"] = double(livingEnemies) / n;
    if (!fight.h().crashReports().empty())
        state.SkipWithError(fight.h().crashReports().front().message.c_str());
    else if (state.counters["frame_p99_us"] > 1000)
        state.SkipWithError("a fighting frame costs more than 1 ms of CPU at p99");
}
BENCHMARK(BM_Stage21FightFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// x1, x2, x4 and x8 of Stage_21's armies: the first ten seconds of the fight (six at x8), every
// frame counted. At x8 the frame must still fit 60 Hz at p99.
void BM_Stage21FightGrowth(benchmark::State& state) {
    const int copies = int(state.range(0));
    Stage21Fight fight;
    if (!fight.ok() || !fight.Restart(copies)) {
        state.SkipWithError(fight.ok() ? fight.error().c_str() : "no game manager after Main");
        return;
    }
    FrameTimes times;
    times.Reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        if (!fight.fighting()) {
            state.SkipWithError("the battle ended inside the measured window");
            return;
        }
        fight.Frame(times);
    }
    times.Report(state);
    state.counters["units"] = double(fight.units());
    if (!fight.h().crashReports().empty())
        state.SkipWithError(fight.h().crashReports().front().message.c_str());
    else if (state.counters["frame_p99_us"] > 16700)
        state.SkipWithError("a fighting frame does not fit 60 Hz at p99");
}
BENCHMARK(BM_Stage21FightGrowth)->Arg(1)->Arg(2)->Arg(4)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stage21FightGrowth)->Arg(8)->Iterations(360)->Unit(benchmark::kMicrosecond);

void BM_Stage21FightFrameAllocations(benchmark::State& state) {
    Stage21Fight fight;
    if (!fight.ok() || !fight.Restart()) {
        state.SkipWithError(fight.ok() ? fight.error().c_str() : "no game manager after Main");
        return;
    }
    fight.h().Step(60);
    // Fifteen seconds of one battle, after its first second.
    bench::MeasureAllocations(state, "allocs_per_frame", [&] { fight.h().Step(); });
}
BENCHMARK(BM_Stage21FightFrameAllocations)->Iterations(900)->Unit(benchmark::kMicrosecond);

}  // namespace
