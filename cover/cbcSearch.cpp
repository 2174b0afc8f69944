// The cyclic core as an integer program for CBC: a 0/1 variable per column,
// the row constraints sum >= 1, every column of cost 1. CBC's own cuts,
// heuristics and preprocessing run as its command line would run them; its
// messages are off. The cost of the columns (literals) plays no part here:
// the caller lowers it afterwards as it does for its own search.

#include "cbcSearch.h"

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinError.hpp>
#include <CoinMessageHandler.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>

namespace
{

// A column counts as chosen when its value in CBC's solution is above this
// (CBC's integer tolerance is far smaller).
constexpr double CHOSEN_VALUE = 0.5;

// Only covers below the incumbent are of interest, and a cover has a whole
// number of columns: a cutoff this far below the incumbent keeps them all.
constexpr double CUTOFF_MARGIN = 0.5;

// CBC checks its own time limit between nodes; the handler checks the
// deadline and the cancel flag there too, so that neither waits long. An
// exception from the caller's progress callback stops CBC and is kept for
// the caller, never thrown through CBC's own frames.
class StopWatch : public CbcEventHandler
{
  public:
    StopWatch(WorkMeter& meter, const CoveringLimits& limits, std::exception_ptr& failure)
        : meter_(&meter), limits_(limits), failure_(&failure)
    {
    }
    CbcAction event(CbcEvent) override
    {
        if (*failure_ ||
            (meter_->cancel != nullptr && meter_->cancel->load(std::memory_order_relaxed))) {
            return stop;
        }
        try {
            noteBudgetUsed(*meter_, limits_);
            reportProgressIfDue(*meter_);
        } catch (...) {
            *failure_ = std::current_exception();
            return stop;
        }
        return std::chrono::steady_clock::now() >= limits_.deadline ? stop : noAction;
    }
    CbcEventHandler* clone() const override
    {
        return new StopWatch(*this);
    }

  private:
    WorkMeter* meter_; // not owned; outlives the search
    CoveringLimits limits_;
    std::exception_ptr* failure_; // not owned; outlives the search
};

// The library never prints: CBC's messages, and those of the LP solver and
// the presolve under it, go here and no further.
class Silence : public CoinMessageHandler
{
  public:
    int print() override
    {
        return 0;
    }
};

void loadCore(const CoverCore& core, OsiClpSolverInterface& solver)
{
    const auto columns = static_cast<std::size_t>(columnCount(core));
    const std::vector<double> ones(core.columnRows.size(), 1.0);
    const std::vector<double> lower(columns, 0.0);
    const std::vector<double> upper(columns, 1.0);
    const std::vector<double> objective(columns, 1.0);
    const std::vector<double> rowLower(static_cast<std::size_t>(rowCount(core)), 1.0);
    const std::vector<double> rowUpper(static_cast<std::size_t>(rowCount(core)),
                                       solver.getInfinity());
    solver.loadProblem(columnCount(core), rowCount(core), core.columnStart.data(),
                       core.columnRows.data(), ones.data(), lower.data(), upper.data(),
                       objective.data(), rowLower.data(), rowUpper.data());
    for (std::int32_t c = 0; c < columnCount(core); ++c) {
        solver.setInteger(c);
    }
    solver.messageHandler()->setLogLevel(0);
}

} // namespace

bool integerSearchAvailable()
{
    return true;
}

IntegerSearchAnswer integerSearch(const CoverCore& core, const std::vector<std::int32_t>& incumbent,
                                  const CoveringLimits& limits, WorkMeter& meter)
{
    const std::chrono::steady_clock::time_point deadline = limits.deadline;
    IntegerSearchAnswer answer;
    const double seconds =
        std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (seconds <= 0.0) {
        return answer;
    }
    // CBC's command-line driver reads its arguments through global variables
    // (CbcOrClpRead_mode and more): one search at a time in a process. A
    // block that finds CBC busy is left to the own search.
    static std::mutex driver;
    const std::unique_lock<std::mutex> turn(driver, std::try_to_lock);
    if (!turn.owns_lock()) {
        return answer;
    }
    try {
        Silence silence;
        OsiClpSolverInterface solver;
        solver.passInMessageHandler(&silence);
        loadCore(core, solver);
        CbcModel model(solver);
        model.passInMessageHandler(&silence);
        model.setLogLevel(0);
        std::vector<double> start(static_cast<std::size_t>(columnCount(core)), 0.0);
        for (const std::int32_t column : incumbent) {
            start[static_cast<std::size_t>(column)] = 1.0;
        }
        model.setBestSolution(start.data(), columnCount(core),
                              static_cast<double>(incumbent.size()), true);
        model.setCutoff(static_cast<double>(incumbent.size()) - CUTOFF_MARGIN);
        std::exception_ptr failure;
        const StopWatch watch(meter, limits, failure);
        model.passInEventHandler(&watch);
        CbcSolverUsefulData data;
        CbcMain0(model, data);
        data.noPrinting_ = true;
        data.useSignalHandler_ = false; // the caller's signals stay the caller's
        model.setLogLevel(0);
        // A time limit beyond what a double of seconds can say is no limit.
        const std::string limit = std::to_string(std::min(seconds, 1e9));
        const char* arguments[] = {"pimgen",  "-log", "0",           "-slog",  "0",    "-timeMode",
                                   "elapsed", "-sec", limit.c_str(), "-solve", "-quit"};
        CbcMain1(
            static_cast<int>(sizeof arguments / sizeof arguments[0]), arguments, model,
            [](CbcModel*, int) { return 0; }, data);
        if (failure) {
            std::rethrow_exception(failure);
        }
        checkWorkMeter(meter);
        const double* best = model.bestSolution();
        if (best != nullptr) {
            for (std::int32_t c = 0; c < columnCount(core); ++c) {
                if (best[c] > CHOSEN_VALUE) {
                    answer.cover.push_back(c);
                }
            }
            if (!coversEveryRow(core, answer.cover)) {
                return {}; // not to be trusted: the own search decides
            }
        }
        // The cutoff leaves no better cover out of the search: a search that
        // ends on its own proves its best, or else the incumbent, minimal.
        const auto size = static_cast<std::int32_t>(
            answer.cover.empty() ? incumbent.size()
                                 : std::min(incumbent.size(), answer.cover.size()));
        if (model.isProvenOptimal() || model.isProvenInfeasible()) {
            answer.bound = size;
            answer.proven = true;
        } else {
            // Infinite or not a number when CBC knows no bound: none then.
            const double possible = model.getBestPossibleObjValue();
            answer.bound = possible >= 0.0 && possible <= static_cast<double>(size)
                               ? provenFromValue(possible)
                               : 0;
        }
        answer.ran = true;
    } catch (const CoinError&) {
        answer = IntegerSearchAnswer{};
    }
    return answer;
}
