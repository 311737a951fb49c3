// KR420Bench: figures for the OEM INF content scan and the host work of
// detection, each the median of repeated runs, printed side by side with
// the plain per-offset rule. It fails (exit 1) only when a result differs
// from the plain rule or a host-work count differs from its formula; the
// timings are figures, never a verdict.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "detect/installation.h"
#include "detect/footprint.h"
#include "host/host.h"
#include "tests/perf/inf_text.h"
#include "tests/perf/perf_machines.h"
#include "tests/perf/plain_rule.h"
#include "tests/sim/sim_machine.h"

namespace
{

const double kMiB = 1024.0 * 1024.0;
int g_failures = 0;

double Now()
{
    static LARGE_INTEGER freq = {};
    if (freq.QuadPart == 0)
        QueryPerformanceFrequency(&freq);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Fail(const std::string& what)
{
    std::printf("FAILED: %s\n", what.c_str());
    ++g_failures;
}

struct Side {
    double fastSeconds;
    double plainSeconds;
};

// The product's ContainsProductName and the plain rule on the same buffer,
// alternating run by run so that both see the same machine state. The
// host's IsTextUnicode answer is fixed to the one it gives for the buffer:
// the same call is made on both sides and is not the scan's work.
Side CompareScans(sim::Machine& m, CInstallation& inst, const std::string& buf, int runs)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(buf.data());
    DWORD cb = static_cast<DWORD>(buf.size());
    m.isTextUnicodeOverride = -1;
    m.isTextUnicodeOverride = HostIsTextUnicode(p, static_cast<int>(cb));
    std::vector<double> fast, plain;
    for (int r = 0; r < runs; ++r) {
        m.ClearRecord();
        double t0 = Now();
        bool f = inst.ContainsProductName(p, cb);
        double t1 = Now();
        bool q = perf::PlainContainsRule(p, cb, fp::SearchPattern, fp::kSearchPatternChars);
        double t2 = Now();
        fast.push_back(t1 - t0);
        plain.push_back(t2 - t1);
        if ((f != FALSE) != q) {
            Fail("ContainsProductName differs from the plain rule");
            break;
        }
    }
    m.isTextUnicodeOverride = -1;
    return Side{Median(fast), Median(plain)};
}

double ReportScan(const char* what, const std::string& buf, const Side& s)
{
    double mib = buf.size() / kMiB;
    double ratio = s.plainSeconds / s.fastSeconds;
    std::printf("  %-34s fast %8.1f MiB/s (%7.3f ms)   plain %7.1f MiB/s (%7.3f ms)   ratio %.1f\n",
                what, mib / s.fastSeconds, s.fastSeconds * 1e3, mib / s.plainSeconds,
                s.plainSeconds * 1e3, ratio);
    return ratio;
}

// The name at the start, at the very end, and one byte short of the end:
// both rules must agree there too.
void CheckEdges(CInstallation& inst, const std::string& buf, bool bWide)
{
    const std::string name(fp::SearchPattern, fp::kSearchPatternChars);
    const std::string enc = bWide ? perf::WideText(name.c_str(), fp::kSearchPatternChars) : name;
    const size_t at = bWide ? 2 : 0; // after the byte order mark
    std::vector<std::string> variants(3, buf);
    variants[0].replace(at, enc.size(), enc);
    variants[1].replace(buf.size() - enc.size(), enc.size(), enc);
    variants[2].replace(buf.size() - enc.size() + 1, enc.size() - 1, enc, 0, enc.size() - 1);
    for (const std::string& v : variants) {
        const BYTE* p = reinterpret_cast<const BYTE*>(v.data());
        bool q = perf::PlainContainsRule(p, v.size(), fp::SearchPattern, fp::kSearchPatternChars);
        if (inst.ContainsProductName(p, static_cast<DWORD>(v.size())) != q)
            Fail("ContainsProductName differs from the plain rule at the buffer's edge");
    }
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf(
        "KR420Bench: medians of repeated runs, the product's code against the plain rule\n");

    // --- The content scan.
    const int kScanRuns = 41;
    std::string ansi = perf::InfLikeText(1 << 20, 42);
    std::string wide = perf::Utf16Of(perf::InfLikeText((1 << 19) - 1, 43));
    sim::Machine scanHost;
    sim::Scope scanScope(scanHost);
    CInstallation scanInst;
    std::printf("\nContainsProductName, 1 MiB without a match, %d runs each:\n", kScanRuns);
    double rAnsi =
        ReportScan("INF-like ANSI text", ansi, CompareScans(scanHost, scanInst, ansi, kScanRuns));
    double rWide = ReportScan("INF-like UTF-16 text (with BOM)", wide,
                              CompareScans(scanHost, scanInst, wide, kScanRuns));
    CheckEdges(scanInst, ansi, false);
    CheckEdges(scanInst, wide, true);

    // --- The whole DetectOnNt5.
    const int kDetectRuns = 7;
    const perf::Nt5Machine& big = perf::kNt5Machines[0];
    {
        sim::Machine m;
        perf::BuildNt5(m, big);
        sim::Scope scope(m);
        std::vector<double> times;
        size_t peak = 0;
        for (int r = 0; r < kDetectRuns; ++r) {
            CInstallation inst;
            m.ClearRecord();
            m.peakBytesAllocated = 0;
            double t0 = Now();
            DetectionVerdict v = inst.DetectOnNt5();
            times.push_back(Now() - t0);
            peak = std::max(peak, m.peakBytesAllocated);
            if (v != 0 || inst.m_nRemoveCount != 0)
                Fail("DetectOnNt5 found the product in copies that do not name it");
        }
        double t = Median(times);
        double mib = perf::kInstances * big.cbFile / kMiB;
        std::printf("\nDetectOnNt5 on the simulated machine, %s, %d runs:\n", big.name,
                    kDetectRuns);
        std::printf("  %.1f ms for %.0f MiB (%.0f MiB/s through the simulated host);"
                    " peak bytes held %lu (largest file %lu)\n",
                    t * 1e3, mib, mib / t, static_cast<unsigned long>(peak),
                    static_cast<unsigned long>(big.cbFile));
        if (peak > big.cbFile)
            Fail("DetectOnNt5 held more than one file's buffer");
    }

    // --- Host work, counted on the simulated machine.
    std::printf("\nHost operations, counted on the simulated machine:\n");
    for (const perf::Win98Machine& w : perf::kWin98Machines) {
        sim::Machine m;
        std::string report;
        bool same = perf::DetectOnWin9xCountsMatch(m, w, &report);
        std::printf("  DetectOnWin9x, Windows 98, %s:\n    %s: %s\n", w.name, report.c_str(),
                    same ? "equal" : "DIFFERENT");
        if (!same)
            Fail(std::string("host operations of DetectOnWin9x, ") + w.name);
    }
    for (const perf::Nt5Machine& w : perf::kNt5Machines) {
        sim::Machine m;
        CInstallation inst;
        DetectionVerdict verdict;
        std::string report;
        bool same = perf::DetectOnNt5CountsMatch(m, inst, w, &verdict, &report);
        std::printf("  DetectOnNt5, Windows 2000, %s:\n    %s: %s\n", w.name, report.c_str(),
                    same ? "equal" : "DIFFERENT");
        if (!same)
            Fail(std::string("host operations of DetectOnNt5, ") + w.name);
    }

    if (g_failures)
        std::printf("\n%d result(s) differ: see FAILED above\n", g_failures);
    std::printf("\nscan speedup: %.1f\n", std::min(rAnsi, rWide));
    return g_failures ? 1 : 0;
}
