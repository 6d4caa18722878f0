// Loading a large generated level, and drawing its world map, on the headless backend.
//   level: 1000 known hosts, each with 4 services, 100 files, 100 file rules and a greeting,
//          loaded with the application log open, as the game loads it.
//   map:   every host drawn with its name, a 10-host bounced link, a connection, a running
//          trace and an open tooltip.
// heap_MB is what the loaded level holds on the heap. For medians:
//   build/bin/world_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/log.h"
#include "config/story.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "render/font.h"
#include "state/engine_state.h"
#include "support/workdir.h"
#include "world/level.h"
#include "world/worldmap.h"

namespace {

namespace fs = std::filesystem;

constexpr int HOSTS = 1000;

void write(const fs::path& p, const std::string& text) {
    testsupport::Workdir::write(p.string(), text);
}

// A scratch working directory with the generated story and the console font.
struct GeneratedLevel {
    testsupport::Workdir workdir;
    GeneratedLevel() {
        const fs::path& dir = workdir.path();
        fs::create_directories(dir / "zem-graphics");
        fs::copy(NG_BENCH_SOURCE_DIR "/data/zem-graphics/qofont-1.bmp", dir / "zem-graphics");
        write(dir / "big.mod", "Big\nbig-story\nA thousand hosts\n");
        const fs::path level = dir / "big-story" / "level-01";
        fs::create_directories(level / "data_messages");
        write(dir / "big-story" / "level-list", "1\nlevel-01\n");
        write(level / "levelinfo", "20 20\n");
        write(level / "data_messages" / "list_messages", "0\n");
        write(level / "level_objectives", "0\n");
        std::string hostlist = std::to_string(HOSTS) + "\n";
        for (int i = 0; i < HOSTS; ++i) {
            const std::string name = "node-" + std::to_string(1000 + i);
            hostlist += name + " 1\n";
            const fs::path h = level / name;
            fs::create_directories(h / "files");
            fs::create_directories(h / "motd");
            write(h / "info", std::to_string(i % 660) + " " + std::to_string((i * 7) % 280) +
                                  " 5000 " + std::to_string(64 * (i % 4)) + "\n");
            write(h / "services", "4\n21 ftp none\n22 ssh rn08\n80 http XEC,l<-:+\n443 https pw\n");
            std::string rules = "100\n";
            for (int f = 0; f < 100; ++f) {
                const std::string file = "record-" + std::to_string(100 + f) + ".dat";
                write(h / "files" / file, f % 10 == 0 ? std::string(300, 'x') : std::string());
                rules += std::to_string(f % 2 ? 80 : 21) + " " + file + "\n";
            }
            write(h / "filerules", rules);
            write(h / "motd" / "80", "Selamat datang di " + name + "\n");
        }
        write(level / "hostlist", hostlist);
        setGameMod("big.mod");
        gModLevelCurent = 0;
    }
};

GeneratedLevel& generated() {
    static GeneratedLevel level;
    return level;
}

ng::headless::HeadlessPlatform& headless() {
    static ng::headless::HeadlessPlatform hp;
    static bool installed = (hp.install(), true);
    (void)installed;
    return hp;
}

void BM_LoadLevel1000Hosts(benchmark::State& state) {
    headless();
    GeneratedLevel& level = generated();
    size_t before = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gLevel.reset();
        // The log is open as in the game (a line per file rule), written out once as the frame
        // that loads the level would; each round starts a fresh file.
        logOpen((level.workdir.path() / "application.log").string().c_str());
        malloc_trim(0);
        before = mallinfo2().uordblks;
        state.ResumeTiming();
        gLevel.loadFromFile();
        logFlush();
        state.PauseTiming();
        after = mallinfo2().uordblks;
        if (gLevel.hostCount() != HOSTS || gLevel.mHosts[HOSTS - 1].fileCount() != 100 ||
            gLevel.mHosts[HOSTS - 1].fileRuleCount() != 100)
            state.SkipWithError("the generated level did not load whole");
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = double(after - before) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadLevel1000Hosts)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_DrawWorldMap1000Hosts(benchmark::State& state) {
    ng::headless::HeadlessPlatform& hp = headless();
    generated();
    logClose();
    gLevel.reset();
    gLevel.loadFromFile();
    bitmapFont.LoadFromFile("zem-graphics/qofont-1.bmp");
    zemImage tooltip;
    tooltip.width = 260, tooltip.height = 85;
    tooltip.SetModifier(new CAnimationModifier_ScaleInH);
    setTooltipImage(&tooltip);
    frameSeconds = 1.0f;  // the tooltip opens at once
    int chain[10];
    for (int i = 0; i < 10; ++i) chain[i] = i * 37;
    gLevel.mConnected = 1;
    gLevel.mConnectedHost = 500;
    const qoHost& hovered = gLevel.mHosts[700];
    const int mx = hovered.mMapX + 5, my = hovered.mMapY + 25;
    const MapOrigin o = worldMapOrigin();
    int percent = 0;
    for (auto _ : state) {
        hp.gfx->current.clear();
        drawTargetMap(o);
        drawHosts(o);
        drawLinks(o, 10, chain);
        drawTraceLine(percent, 900, o, chain[9]);
        drawHostTooltip(mx, my);
        percent = (percent + 1) % 100;
        benchmark::DoNotOptimize(hp.gfx->current.data());
    }
    state.counters["items"] = double(hp.gfx->current.size());
}
BENCHMARK(BM_DrawWorldMap1000Hosts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
