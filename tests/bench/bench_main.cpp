// KR420Bench: figures for the OEM INF content scan and the host work of
// detection, and the time the Win32 host's key tree walk takes on the real
// registry. The scan's headline is its speed against a read of every byte
// of the same files, one at a time, built with the product's flags: the
// floor of any reader that looks at each byte, and one that code placement
// and load move as they move the scan. The plain per-offset rule, far
// slower and swinging more, stands beside it. A timed sample repeats one
// piece of work until it lasts at least 20 ms, so that neither the timer's
// resolution nor a stray interruption decides it; the samples of the pieces
// compared take turns, and each figure is the median of 21 with the lowest
// and highest ratio beside it. It fails (exit 1) only when a result differs
// from the plain rule, the host work breaks a promise of its bounds or a key
// tree is not deleted; the timings are figures, never a verdict.
//
//   KR420Bench.exe                  the figures; the last line is
//                                   "scan speedup: N.N", the smaller of the
//                                   two ratios to the byte read
//   KR420Bench.exe --write-oem DIR  writes the 256 OEM copies of 64 KiB that
//                                   the figures scan, as DIR\oemN.inf, for
//                                   the whole program's timing under Wine
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "detect/plan.h"
#include "detect/footprint.h"
#include "detect/name_scan.h"
#include "host/host.h"
#include "host/win32/reg_tree.h"
#include "host/win32/win32_registry.h"
#include "tests/bench/byte_read.h"
#include "tests/perf/inf_text.h"
#include "tests/support/text.h"
#include "tests/perf/perf_machines.h"
#include "tests/perf/plain_rule.h"
#include "tests/sim/sim_machine.h"

namespace
{

using text::Utf16;

const double kMiB = 1024.0 * 1024.0;
const int kSamples = 21;
// Each sample is made to last about 25 ms, so that every one of them stays
// above 20 ms when the machine runs a little faster than at calibration.
const double kMinSample = 0.020;
const double kAimSample = 0.025;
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

// One piece of work and the answer it must give every time.
struct Work {
    Work(const char* pszName, std::function<bool()> f, bool bExpected)
        : name(pszName), run(f), expected(bExpected)
    {
    }
    const char* name;
    std::function<bool()> run;
    bool expected;
    int wrong = 0; // runs that gave another answer

    // Seconds for reps runs back to back.
    double Time(int reps)
    {
        double t0 = Now();
        for (int r = 0; r < reps; ++r)
            wrong += run() != expected;
        return Now() - t0;
    }

    // How many runs make one sample of about kAimSample.
    int Calibrate()
    {
        int reps = 1;
        for (;;) {
            double t = Time(reps);
            if (t >= kAimSample)
                return reps;
            reps = Grown(reps, t);
        }
    }

    // Seconds per run over one sample of at least kMinSample: when the
    // machine has become faster since the calibration, *pReps grows and
    // the sample is taken again. *pSample is the sample's length.
    double Sample(int* pReps, double* pSample)
    {
        double t = Time(*pReps);
        while (t < kMinSample) {
            *pReps = Grown(*pReps, t);
            t = Time(*pReps);
        }
        *pSample = t;
        return t / *pReps;
    }

    static int Grown(int reps, double t)
    {
        double grow = t > 0 ? kAimSample * 1.05 / t : 100.0;
        return std::max(reps + 1, static_cast<int>(reps * std::min(grow, 100.0)));
    }
};

// One piece of work's figures among those it was timed with.
struct Figure {
    double seconds = 0;                  // the median of its seconds per run
    double ratio = 0, low = 0, high = 0; // median, lowest and highest of its time over the first's
    int reps = 0;
};

struct Comparison {
    std::vector<Figure> figures; // one for each piece of work, in their order
    double shortest = 0;         // the shortest sample, in seconds
};

// kSamples samples of each piece of work, each sample timed over enough
// runs to last kAimSample; which goes first turns from sample to sample.
// The time of each over that of the first in the same round is one
// observation of how much faster the first is.
Comparison Compare(const std::vector<Work*>& works)
{
    const size_t n = works.size();
    Comparison c;
    c.figures.resize(n);
    for (size_t i = 0; i < n; ++i)
        c.figures[i].reps = works[i]->Calibrate();
    std::vector<std::vector<double>> times(n), ratios(n);
    c.shortest = 1e9;
    for (int s = 0; s < kSamples; ++s) {
        std::vector<double> t(n);
        for (size_t j = 0; j < n; ++j) {
            size_t i = (s + j) % n;
            double length;
            t[i] = works[i]->Sample(&c.figures[i].reps, &length);
            c.shortest = std::min(c.shortest, length);
        }
        for (size_t i = 0; i < n; ++i) {
            times[i].push_back(t[i]);
            ratios[i].push_back(t[i] / t[0]);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Figure& f = c.figures[i];
        f.seconds = Median(times[i]);
        f.ratio = Median(ratios[i]);
        f.low = *std::min_element(ratios[i].begin(), ratios[i].end());
        f.high = *std::max_element(ratios[i].begin(), ratios[i].end());
    }
    return c;
}

// Fails when a piece of work gave another answer than the first gives.
void CheckAnswers(const char* what, const std::vector<Work*>& works)
{
    for (const Work* w : works)
        if (w->expected != works[0]->expected || w->wrong)
            Fail(std::string(what) + ": " + w->name + " gave another answer");
}

void ReportSamples(const std::vector<Work*>& works, const Comparison& c)
{
    std::printf("    %d samples each; runs a sample:", kSamples);
    for (size_t i = 0; i < works.size(); ++i)
        std::printf("%s %s %d", i ? "," : "", works[i]->name, c.figures[i].reps);
    std::printf("; shortest sample %.1f ms\n", c.shortest * 1e3);
}

const unsigned kScanFiles = 16;
const DWORD kScanFileBytes = 64 * 1024;

// The figures of one form: the scan over kScanFiles INF-like files of 64
// KiB that do not name the product, called once for each file as detection
// calls it, against a read of every byte of the same files and against the
// plain rule. Returns the ratio to the byte read and sets *pPlain to the
// ratio to the plain rule.
double CompareScan(ScanForm form, double* pPlain)
{
    const bool bWide = form == SCAN_UTF16_EXACT;
    std::vector<std::string> files;
    unsigned sum = 0;
    for (unsigned i = 0; i < kScanFiles; ++i) {
        files.push_back(bWide ? Utf16(perf::InfLikeText(kScanFileBytes / 2 - 1, 43 + i), true)
                              : perf::InfLikeText(kScanFileBytes, 42 + i));
        const BYTE* p = reinterpret_cast<const BYTE*>(files.back().data());
        sum += ReadEveryByte(p, files.back().size());
        // The form is the one detection takes for the file.
        if ((HostIsTextUnicode(p, static_cast<int>(files.back().size())) == 1) != bWide)
            Fail("a file of the scan's figures is not taken for its form");
    }
    const unsigned n = fp::kSearchPatternChars;
    const char* text = fp::SearchPattern;
    auto each = [&files](std::function<bool(const BYTE*, DWORD)> f) {
        bool any = false;
        for (const std::string& s : files)
            any |= f(reinterpret_cast<const BYTE*>(s.data()), static_cast<DWORD>(s.size()));
        return any;
    };
    Work scan{"scan",
              [&] {
                  return each(
                      [&](const BYTE* p, DWORD cb) { return ScanForText(p, cb, text, n, form); });
              },
              false};
    Work read{"byte read",
              [&] {
                  unsigned s = 0;
                  for (const std::string& f : files)
                      s += ReadEveryByte(reinterpret_cast<const BYTE*>(f.data()), f.size());
                  return s == sum;
              },
              true};
    Work plain{"plain",
               [&] {
                   return each([&](const BYTE* p, DWORD cb) {
                       return bWide ? perf::WideRule(p, cb, text, n)
                                    : perf::AnsiRuleByStrNICmp(p, cb, text, n);
                   });
               },
               false};
    std::vector<Work*> works = {&scan, &read, &plain};
    Comparison c = Compare(works);
    CheckAnswers(bWide ? "UTF-16 files" : "ANSI files", {&scan, &plain});
    if (read.wrong)
        Fail("the byte read summed the files otherwise");
    const Figure &fs = c.figures[0], &fr = c.figures[1], &fq = c.figures[2];
    double mib = kScanFiles * kScanFileBytes / kMiB;
    std::printf("  %-7s scan %7.0f MiB/s (%6.3f ms)   byte read %6.0f MiB/s (%6.3f ms)"
                "   plain %5.0f MiB/s (%7.2f ms)\n"
                "    against the byte read %.1f (lowest %.1f, highest %.1f);"
                " against the plain rule %.1f (lowest %.1f, highest %.1f)\n",
                bWide ? "UTF-16" : "ANSI", mib / fs.seconds, fs.seconds * 1e3, mib / fr.seconds,
                fr.seconds * 1e3, mib / fq.seconds, fq.seconds * 1e3, fr.ratio, fr.low, fr.high,
                fq.ratio, fq.low, fq.high);
    ReportSamples(works, c);
    *pPlain = fq.ratio;
    return fr.ratio;
}

// The name at the start, at the very end, and one byte short of the end:
// both rules must agree there too.
void CheckEdges(CRemovalPlan& inst, const std::string& buf, bool bWide)
{
    const std::string name(fp::SearchPattern, fp::kSearchPatternChars);
    const std::string enc = bWide ? Utf16(name) : name;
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

// The OEM copies of the Windows 2000 machine, as perf::BuildNt5 makes them.
std::vector<std::string> OemCopies(const perf::Nt5Machine& w)
{
    sim::Machine m;
    perf::BuildNt5(m, w);
    std::vector<std::string> copies;
    for (int n = 0; n < perf::kInstances; n += w.nStep) {
        const sim::File* f = m.FindFile(perf::OemPath(m, n));
        if (f)
            copies.push_back(f->bytes);
    }
    return copies;
}

int WriteOemCopies(const char* dir)
{
    std::vector<std::string> copies = OemCopies(perf::kNt5Machines[0]);
    for (size_t n = 0; n < copies.size(); ++n) {
        std::string path = std::string(dir) + "\\oem" + std::to_string(n) + ".inf";
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD done = 0;
        BOOL ok =
            h != INVALID_HANDLE_VALUE &&
            WriteFile(h, copies[n].data(), static_cast<DWORD>(copies[n].size()), &done, NULL) &&
            done == copies[n].size();
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        if (!ok) {
            std::printf("cannot write %s (error %lu)\n", path.c_str(), GetLastError());
            return 1;
        }
    }
    std::printf("%u OEM copies written to %s\n", static_cast<unsigned>(copies.size()), dir);
    return 0;
}

// --- Key trees: the walk of the Win32 host (reg_tree.h through Win32's
// registry calls, as HostRegDeleteTree makes them) on the real registry, in
// a key of this process below HKEY_LOCAL_MACHINE\\Software.

std::string BenchKey(const char* what)
{
    return "Software\\KR420Bench-" + std::to_string(GetCurrentProcessId()) + "\\" + what;
}

// A chain of levels keys named 0000 below path, or wide keys 0000.. side by
// side: created one level a call, as Windows creates at most 32 in one.
bool BuildTree(const std::string& path, int levels, int wide)
{
    HKEY h;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &h,
                        NULL) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (int i = 0; ok && i < wide; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "%04d", i);
        HKEY hChild;
        ok = RegCreateKeyExA(h, name, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hChild, NULL) ==
             ERROR_SUCCESS;
        if (ok)
            RegCloseKey(hChild);
    }
    for (int i = 0; ok && i < levels; ++i) {
        HKEY hChild;
        ok = RegCreateKeyExA(h, "0000", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hChild, NULL) ==
             ERROR_SUCCESS;
        RegCloseKey(h);
        h = hChild;
    }
    if (ok)
        RegCloseKey(h);
    return ok;
}

// Seconds the walk takes to delete the tree at path; negative when it does
// not report it gone or it is still there.
double TimeDeleteTree(const std::string& path)
{
    static regtree::Storage storage;
    regtree::Win32Registry reg;
    double t0 = Now();
    LONG rc = regtree::DeleteTree(reg, HKEY_LOCAL_MACHINE, path.c_str(), storage);
    double t = Now() - t0;
    HKEY h;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS) {
        RegCloseKey(h);
        return -1;
    }
    return rc == ERROR_SUCCESS ? t : -1;
}

// The chain of 1000 levels against 1000 keys side by side below one key:
// the same number of keys, so with opens growing with the keys alone the
// ratio stays small. Returns the ratio, 0 when a tree was not deleted.
double CompareKeyTrees()
{
    const int kTreeSamples = 7;
    const std::string chain = BenchKey("Chain"), wide = BenchKey("Wide");
    std::vector<double> c, w, ratios;
    for (int s = 0; s < kTreeSamples; ++s) {
        if (!BuildTree(chain, 1000, 0) || !BuildTree(wide, 0, 1000)) {
            Fail("cannot create the key trees below " + BenchKey(""));
            return 0;
        }
        double tc = TimeDeleteTree(chain);
        double tw = TimeDeleteTree(wide);
        if (tc < 0 || tw < 0) {
            Fail("the key tree walk left a tree below " + BenchKey(""));
            return 0;
        }
        c.push_back(tc);
        w.push_back(tw);
        ratios.push_back(tc / tw);
    }
    double ratio = Median(ratios);
    std::printf("\nKey trees, the Win32 host's walk on the real registry, %d samples each:\n",
                kTreeSamples);
    std::printf("  chain of 1000 levels %.1f ms, 1000 keys side by side %.1f ms\n"
                "    ratio %.2f (lowest %.2f, highest %.2f)\n",
                Median(c) * 1e3, Median(w) * 1e3, ratio,
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    // Once, the deeper chain that grows with the square of the depth when
    // the walk descends again from the top for each level.
    const std::string deep = BenchKey("Deep");
    double td = BuildTree(deep, 2000, 0) ? TimeDeleteTree(deep) : -1;
    if (td < 0)
        Fail("the key tree walk left the chain of 2000 levels");
    else
        std::printf("  chain of 2000 levels %.1f ms\n", td * 1e3);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, BenchKey("").substr(0, BenchKey("").size() - 1).c_str());
    return ratio;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc == 3 && std::strcmp(argv[1], "--write-oem") == 0)
        return WriteOemCopies(argv[2]);
    std::printf("KR420Bench: the product's code against a byte-at-a-time read and the plain"
                " rule; each figure the median of %d samples of at least %.0f ms\n",
                kSamples, kMinSample * 1e3);

    // --- The content scan.
    sim::Machine scanHost;
    sim::Scope scanScope(scanHost);
    std::printf("\nThe content scan once for each of %u INF-like files of %lu KiB, none naming"
                " the product,\nagainst a read of every byte of the same files and the plain"
                " rule, interleaved:\n",
                kScanFiles, static_cast<unsigned long>(kScanFileBytes / 1024));
    double rPlainAnsi, rPlainWide;
    double rAnsi = CompareScan(SCAN_ANSI_FOLDED, &rPlainAnsi);
    double rWide = CompareScan(SCAN_UTF16_EXACT, &rPlainWide);
    CRemovalPlan scanInst;
    CheckEdges(scanInst, perf::InfLikeText(kScanFileBytes, 44), false);
    CheckEdges(scanInst, Utf16(perf::InfLikeText(kScanFileBytes / 2 - 1, 45), true), true);

    // --- The scan alone over the OEM copies of the Windows 2000 machine:
    // the part of DetectOnNt5's wait that is the program's own work.
    const perf::Nt5Machine& big = perf::kNt5Machines[0];
    {
        std::vector<std::string> copies = OemCopies(big);
        auto scanAll = [&copies](bool bPlain) {
            bool any = false;
            for (const std::string& c : copies) {
                const BYTE* p = reinterpret_cast<const BYTE*>(c.data());
                any |= bPlain ? perf::AnsiRuleByStrNICmp(p, c.size(), fp::SearchPattern,
                                                         fp::kSearchPatternChars)
                              : ScanForText(p, static_cast<DWORD>(c.size()), fp::SearchPattern,
                                            fp::kSearchPatternChars, SCAN_ANSI_FOLDED);
            }
            return any;
        };
        Work fast{"scan", [&] { return scanAll(false); }, false};
        Work plain{"plain", [&] { return scanAll(true); }, false};
        std::vector<Work*> works = {&fast, &plain};
        Comparison c = Compare(works);
        CheckAnswers("the OEM copies", works);
        double mib = copies.size() * big.cbFile / kMiB;
        std::printf("\nScanForText (ANSI) over the %u OEM copies of the Windows 2000 machine:\n",
                    static_cast<unsigned>(copies.size()));
        std::printf("  OEM copies, %.0f MiB: %.3f ms (plain rule %.1f ms)\n", mib,
                    c.figures[0].seconds * 1e3, c.figures[1].seconds * 1e3);
        ReportSamples(works, c);
    }

    // --- The whole DetectOnNt5 on the simulated machine.
    {
        sim::Machine m;
        perf::BuildNt5(m, big);
        sim::Scope scope(m);
        size_t peak = 0;
        CRemovalPlan inst;
        Work detect{"DetectOnNt5",
                    [&] {
                        m.ClearRecord();
                        m.peakBytesAllocated = 0;
                        // A fresh detection each time: one page over every copy.
                        DetectionVerdict v = inst.DetectOnNt5();
                        peak = std::max(peak, m.peakBytesAllocated);
                        return v != 0 || inst.Page().Count() != 0;
                    },
                    false};
        int reps = detect.Calibrate();
        std::vector<double> times;
        double length;
        for (int s = 0; s < kSamples; ++s)
            times.push_back(detect.Sample(&reps, &length));
        if (detect.wrong)
            Fail("DetectOnNt5 found the product in copies that do not name it");
        // The record holds the last run's operations: a run that read fewer
        // copies than the machine holds timed a detection that did not happen.
        if (perf::CountOps(m)["ReadFile"] != perf::kInstances)
            Fail("the last timed DetectOnNt5 did not read every OEM copy");
        double t = Median(times);
        double mib = perf::kInstances * big.cbFile / kMiB;
        std::printf("\nDetectOnNt5 on the simulated machine, %s, %d samples of %d runs:\n",
                    big.name, kSamples, reps);
        std::printf("  %.2f ms for %.0f MiB (%.0f MiB/s through the simulated host);"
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
        bool kept = perf::DetectOnWin9xWithinBounds(m, w, &report);
        std::printf("  DetectOnWin9x, Windows 98, %s:\n    %s\n", w.name, report.c_str());
        if (!kept)
            Fail(std::string("host operations of DetectOnWin9x, ") + w.name);
    }
    for (const perf::Nt5Machine& w : perf::kNt5Machines) {
        sim::Machine m;
        sim::Scope scope(m);
        CRemovalPlan inst;
        DetectionVerdict verdict;
        std::string report;
        bool kept = perf::DetectOnNt5WithinBounds(m, inst, w, &verdict, &report);
        std::printf("  DetectOnNt5, Windows 2000, %s:\n    %s\n", w.name, report.c_str());
        if (!kept)
            Fail(std::string("host operations of DetectOnNt5, ") + w.name);
    }

    double treeRatio = CompareKeyTrees();

    if (g_failures)
        std::printf("\n%d result(s) differ: see FAILED above\n", g_failures);
    std::printf("\nscan against the byte read: ANSI %.1f, UTF-16 %.1f;"
                " against the plain rule: ANSI %.1f, UTF-16 %.1f\n",
                rAnsi, rWide, rPlainAnsi, rPlainWide);
    std::printf("key tree ratio, chain of 1000 to 1000 side by side: %.2f\n", treeRatio);
    std::printf("scan speedup: %.1f\n", std::min(rAnsi, rWide));
    return g_failures ? 1 : 0;
}
