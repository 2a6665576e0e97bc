/*
 * Turns finished run records into a report, as an HTML page or as JSON text, and writes either one
 * to a file. The page is joined from string pieces: a summary table with a column per run, then
 * SVG charts drawn from the runs' samples, boss fights and defeats, then the JSON of the same
 * runs. A run's colour follows from its place in the list, which ties its table column to its
 * lines in the charts. The pieces are joined as ready HTML, so a helper that puts in text from a
 * record has to escape it first.
 */
#include "simulate/RunReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

namespace dw::app {

namespace {

// Twelve colours; the palette starts over after that, so the run at index 12 looks like the run at
// index 0.
constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#17becf",
                                    "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#393b79", "#637939"};

std::string colourOf(size_t run) { return kColours[run % std::size(kColours)]; }

// Replaces the characters that have a meaning in HTML text and in double-quoted attributes, the
// kind used throughout the page. It goes over the input once, so the ampersand of an entity just
// written is not escaped again.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Fixed notation keeps large values as plain digits instead of an exponent: 12.34 becomes 12.3,
// and 1500000 with no decimals stays 1500000.
std::string number(double value, int decimals = 1) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

std::string runName(const RunRecord& run) { return run.policy + " seed " + std::to_string(run.seed); }

// A position in the units of the data, such as minutes and gold; chart() turns it into pixels.
struct Point {
    double x, y;
};

// One line or set of marks in a chart, with its legend entry. The callers fill it by position in
// braces, so the order of the fields matters: swapping the two flags would compile and draw the
// wrong style.
struct Series {
    std::string name;
    std::string colour;
    std::vector<Point> points;
    bool dashed = false;
    bool dots = false;  ///< marks only, no line
};

/// A round step for axis ticks: 1, 2 or 5 times a power of ten.
double tickStep(double range) {
    // The logarithm below needs a range above zero.
    if (range <= 0) return 1;
    // Aims at about five steps. A range of 60 gives raw 12 and power 10; 1 times 10 is too small,
    // so the step is 20. A range of 40 gives raw 8 and power 1; even 5 is too small, so the step
    // falls through to 10.
    double raw = range / 5, power = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

/// A line chart of every series over a shared x axis.
std::string chart(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                  const std::vector<Series>& series) {
    // The margins leave room for the title and the tick and axis labels. The plot itself runs from
    // 70 to 620 across and from 30 to 275 down.
    constexpr double W = 640, H = 320, left = 70, right = 20, top = 30, bottom = 45;
    // Both axes start at zero, and only the largest values are looked for, over all series, so
    // that the runs share one scale.
    double xMax = 0, yMax = 0;
    for (const Series& s : series)
        for (const Point& p : s.points) {
            xMax = std::max(xMax, p.x);
            yMax = std::max(yMax, p.y);
        }
    // With no points, or with nothing but zeros, an axis still needs some length, as X and Y
    // divide by it.
    if (xMax <= 0) xMax = 1;
    if (yMax <= 0) yMax = 1;
    double xStep = tickStep(xMax), yStep = tickStep(yMax);
    // Rounds the end of each axis up to a whole tick, so the top tick lies on the edge of the
    // plot: a maximum of 7 has a step of 2 and an axis that ends at 8.
    xMax = std::ceil(xMax / xStep) * xStep;
    yMax = std::ceil(yMax / yStep) * yStep;
    auto X = [&](double x) { return left + (W - left - right) * x / xMax; };
    // SVG counts y downwards, so the value is taken off the bottom edge: 0 lands at 275 and yMax
    // at 30.
    auto Y = [&](double y) { return H - bottom - (H - top - bottom) * y / yMax; };

    std::ostringstream svg;
    svg << "<figure class=\"plot\"><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
        << "\" viewBox=\"0 0 " << W << " " << H << "\" data-title=\"" << escaped(title) << "\">\n";
    svg << "<text x=\"" << W / 2 << "\" y=\"18\" text-anchor=\"middle\" class=\"title\">" << escaped(title) << "</text>\n";
    svg << "<line x1=\"" << left << "\" y1=\"" << Y(0) << "\" x2=\"" << W - right << "\" y2=\"" << Y(0) << "\" class=\"axis\"/>\n";
    svg << "<line x1=\"" << left << "\" y1=\"" << Y(0) << "\" x2=\"" << left << "\" y2=\"" << top << "\" class=\"axis\"/>\n";
    // The small allowance keeps the last tick when repeated adding of a fractional step, such as
    // 0.2, ends a hair above the maximum.
    for (double x = 0; x <= xMax + 1e-9; x += xStep)
        svg << "<text x=\"" << X(x) << "\" y=\"" << H - bottom + 16 << "\" text-anchor=\"middle\">" << number(x, xStep < 1 ? 1 : 0)
            << "</text>\n";
    for (double y = 0; y <= yMax + 1e-9; y += yStep) {
        svg << "<line x1=\"" << left << "\" y1=\"" << Y(y) << "\" x2=\"" << W - right << "\" y2=\"" << Y(y) << "\" class=\"grid\"/>\n";
        svg << "<text x=\"" << left - 6 << "\" y=\"" << Y(y) + 4 << "\" text-anchor=\"end\">" << number(y, yStep < 1 ? 2 : 0)
            << "</text>\n";
    }
    svg << "<text x=\"" << (left + W - right) / 2 << "\" y=\"" << H - 8 << "\" text-anchor=\"middle\">" << escaped(xLabel) << "</text>\n";
    svg << "<text x=\"14\" y=\"" << (top + H - bottom) / 2 << "\" text-anchor=\"middle\" transform=\"rotate(-90 14 "
        << (top + H - bottom) / 2 << ")\">" << escaped(yLabel) << "</text>\n";
    for (const Series& s : series) {
        // A series without points draws nothing but keeps its place in the legend below, so a run
        // that met no boss is still named.
        if (s.points.empty()) continue;
        // Marks are circles in one group, which carries the same class and data attributes as a
        // polyline, so both kinds of series can be found in the page the same way.
        if (s.dots) {
            svg << "<g class=\"series\" data-name=\"" << escaped(s.name) << "\" data-points=\"" << s.points.size() << "\" fill=\""
                << s.colour << "\">";
            for (const Point& p : s.points) svg << "<circle cx=\"" << number(X(p.x)) << "\" cy=\"" << number(Y(p.y)) << "\" r=\"3\"/>";
            svg << "</g>\n";
            continue;
        }
        svg << "<polyline class=\"series\" data-name=\"" << escaped(s.name) << "\" data-points=\"" << s.points.size()
            << "\" fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"1.5\"" << (s.dashed ? " stroke-dasharray=\"5 3\"" : "")
            << " points=\"";
        for (const Point& p : s.points) svg << number(X(p.x)) << "," << number(Y(p.y)) << " ";
        svg << "\"/>\n";
    }
    svg << "</svg><figcaption>";
    // The legend sits outside the SVG as a caption, where many names can wrap. Its sign for a
    // series follows the drawing style: dashes, a dot or a solid line.
    for (const Series& s : series)
        svg << "<span style=\"color:" << s.colour << "\">" << (s.dashed ? "- - " : (s.dots ? "&#9679; " : "&#9472;&#9472; "))
            << escaped(s.name) << "</span> ";
    svg << "</figcaption></figure>\n";
    return svg.str();
}

using SampleValue = std::function<double(const Sample&)>;

// Makes one series per run, in the order of the runs, by asking `value` about each sample. The
// suffix tells apart two series of the same run in one chart, since they share its colour.
std::vector<Series> overTime(const std::vector<RunRecord>& runs, const SampleValue& value, const std::string& suffix = "",
                             bool dashed = false) {
    std::vector<Series> series;
    for (size_t i = 0; i < runs.size(); ++i) {
        Series s{runName(runs[i]) + suffix, colourOf(i), {}, dashed};
        for (const Sample& sample : runs[i].samples) s.points.push_back({sample.minute, value(sample)});
        series.push_back(std::move(s));
    }
    return series;
}

// Looks from the top level down and stops at the first level that has a die. An empty board gives
// 0, the same as a board with only level 0 dice.
double highestDie(const Sample& s) {
    for (int level = kTopDieLevel; level >= 0; --level)
        if (s.dice[static_cast<size_t>(level)] > 0) return level;
    return 0;
}

// The mean level weighted by the number of dice: two dice of level 1 and one of level 4 give (2 +
// 4) / 3 = 2. An empty board gives 0 instead of a division by zero.
double meanDie(const Sample& s) {
    double sum = 0, count = 0;
    for (int level = 0; level < kDieLevels; ++level) {
        sum += level * s.dice[static_cast<size_t>(level)];
        count += s.dice[static_cast<size_t>(level)];
    }
    return count > 0 ? sum / count : 0;
}

std::string milestoneText(const RunRecord& run, const std::string& name) {
    auto it = run.milestones.find(name);
    return it == run.milestones.end() ? "not reached" : number(it->second) + " min";
}

// Lists a currency's sources one under the other, in the map's sorted order. The result is HTML
// with the source names already escaped, so it must not be escaped again; a currency with no entry
// gives an empty text.
std::string sourcesText(const Ledger::Book& book, const std::string& currency) {
    auto it = book.find(currency);
    if (it == book.end()) return "";
    std::string text;
    for (const auto& [source, amount] : it->second) text += escaped(source) + " " + std::to_string(amount) + "<br/>";
    return text;
}

std::string summaryTable(const std::vector<RunRecord>& runs) {
    std::ostringstream html;
    html << "<table><tr><th></th>";
    for (size_t i = 0; i < runs.size(); ++i)
        html << "<th style=\"color:" << colourOf(i) << "\">" << escaped(runName(runs[i])) << "</th>";
    html << "</tr>\n";
    // Writes one table row by calling `cell` for each run, in the same order as the heading. The
    // row's name is escaped here but the cell is not, because cells may hold line breaks and bold
    // text; a cell function escapes its own record text.
    auto row = [&](const std::string& name, const std::function<std::string(const RunRecord&)>& cell) {
        html << "<tr><th>" << escaped(name) << "</th>";
        for (const RunRecord& run : runs) html << "<td>" << cell(run) << "</td>";
        html << "</tr>\n";
    };
    row("minutes played", [](const RunRecord& r) { return number(r.minutesPlayed); });
    row("final level", [](const RunRecord& r) { return std::to_string(r.finalLevel()); });
    // These names are the keys of the milestones map as well as the row titles; a name that
    // differs from the recorded key would read "not reached" for all runs.
    for (const char* m : {"first boss", "level 10", "level 20", "level 50"})
        row(m, [m](const RunRecord& r) { return milestoneText(r, m); });
    row("defeats", [](const RunRecord& r) { return std::to_string(r.defeats.size()); });
    row("longest defeat streak", [](const RunRecord& r) { return std::to_string(r.longestDefeatStreak()); });
    row("bosses fought", [](const RunRecord& r) { return std::to_string(r.bosses.size()); });
    row("mean share of the boss walk", [](const RunRecord& r) { return number(100 * r.meanBossWalkShare(), 0) + " %"; });
    // Likewise the ledger's own keys, used both for the totals and for the sources listed under
    // them.
    for (const char* currency : {"gold", "gems", "cards", "energy"}) {
        row(std::string(currency) + " earned", [currency](const RunRecord& r) {
            return "<b>" + std::to_string(r.ledger.totalEarned(currency)) + "</b><br/>" + sourcesText(r.ledger.earned, currency);
        });
        row(std::string(currency) + " spent", [currency](const RunRecord& r) {
            return "<b>" + std::to_string(r.ledger.totalSpent(currency)) + "</b><br/>" + sourcesText(r.ledger.spent, currency);
        });
    }
    row("upgrades bought", [](const RunRecord& r) {
        std::string text;
        for (const auto& [track, count] : r.upgrades) text += escaped(track) + " " + std::to_string(count) + "<br/>";
        return text.empty() ? std::string("none") : text;
    });
    row("scenes visited", [](const RunRecord& r) {
        std::string text;
        for (const std::string& s : r.scenesVisited) text += escaped(s) + " ";
        return text;
    });
    row("notes", [](const RunRecord& r) {
        std::string text;
        for (const std::string& n : r.notes) text += escaped(n) + "<br/>";
        return text;
    });
    row("simulated seconds per second", [](const RunRecord& r) { return number(r.simulatedSecondsPerWallSecond(), 0); });
    html << "</table>\n";
    return html.str();
}

std::string plots(const std::vector<RunRecord>& runs) {
    std::string html;
    html += chart("Level", "minutes", "level", overTime(runs, [](const Sample& s) { return s.level; }));
    html += chart("Gold held", "minutes", "gold", overTime(runs, [](const Sample& s) { return static_cast<double>(s.wallet.gold); }));
    html += chart("Gems held", "minutes", "gems", overTime(runs, [](const Sample& s) { return static_cast<double>(s.wallet.gems); }));
    html += chart("Cards held", "minutes", "cards", overTime(runs, [](const Sample& s) {
                      return static_cast<double>(s.wallet.towerCards + s.wallet.armyCards);
                  }));
    // Two series per run in one chart and in the run's colour: the highest die solid, the mean
    // dashed.
    auto dice = overTime(runs, highestDie, " highest");
    auto mean = overTime(runs, meanDie, " mean", true);
    dice.insert(dice.end(), mean.begin(), mean.end());
    html += chart("Die levels on the board", "minutes", "die level", dice);
    std::vector<Series> walks, defeats;
    for (size_t i = 0; i < runs.size(); ++i) {
        // Boss fights are separate events, so they are drawn as marks with no line between them.
        Series walk{runName(runs[i]), colourOf(i), {}, false, true};
        for (const BossFight& b : runs[i].bosses) walk.points.push_back({b.minute, b.walkShare});
        walks.push_back(std::move(walk));
        Series lost{runName(runs[i]), colourOf(i), {}};
        // Draws the count of defeats as a staircase: each defeat adds two points at its minute,
        // the count before and the count after. Defeats at minutes 3 and 8 of a 10 minute run give
        // (0,0), (3,0), (3,1), (8,1), (8,2), (10,2).
        lost.points.push_back({0, 0});
        for (size_t d = 0; d < runs[i].defeats.size(); ++d) {
            lost.points.push_back({runs[i].defeats[d].minute, static_cast<double>(d)});
            lost.points.push_back({runs[i].defeats[d].minute, static_cast<double>(d + 1)});
        }
        // Carries the last count on to the end of the run; a run without defeats is thus a flat
        // line at zero.
        lost.points.push_back({runs[i].minutesPlayed, static_cast<double>(runs[i].defeats.size())});
        defeats.push_back(std::move(lost));
    }
    html += chart("Share of the walk to the wall each boss used before it died (1: it got through)", "minutes", "share", walks);
    html += chart("Defeats", "minutes", "defeats so far", defeats);
    return html;
}

// Binary mode writes the line ends as they are on any platform. The stream is closed before it is
// tested, because buffered text may reach the disk only then; the one test covers a failed open,
// write or close.
bool writeFile(const std::filesystem::path& file, const std::string& text, std::ostream& errors) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (out) return true;
    errors << "dicewall simulate: cannot write " << file.string() << "\n";
    return false;
}

}  // namespace

// Wraps the runs in an object under "runs", indented by one space. With no runs the list is an
// empty array, not null.
std::string jsonReport(const std::vector<RunRecord>& runs) {
    nlohmann::json all = nlohmann::json::array();
    for (const RunRecord& run : runs) all.push_back(toJson(run));
    return nlohmann::json{{"runs", all}}.dump(1) + "\n";
}

std::string htmlReport(const std::vector<RunRecord>& runs) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/><title>dicewall runs</title>\n"
         << "<style>body{font-family:sans-serif;margin:20px;color:#222}table{border-collapse:collapse;margin-bottom:20px}"
         << "td,th{border:1px solid #ccc;padding:4px 8px;vertical-align:top;text-align:left;font-size:13px}"
         << ".plot{display:inline-block;margin:8px}.plot text{font-size:11px}.plot .title{font-size:13px;font-weight:bold}"
         << ".axis{stroke:#333}.grid{stroke:#eee}figcaption{font-size:12px;max-width:640px}</style></head><body>\n"
         << "<h1>dicewall: simulated runs</h1>\n"
         << summaryTable(runs) << plots(runs)
         << "<script type=\"application/json\" id=\"runs\">\n";
    // The embedded data is the same text that the JSON report holds, before the change below.
    std::string data = jsonReport(runs);
    // Inside a script block only "</" could end it early.
    for (size_t at = 0; (at = data.find("</", at)) != std::string::npos; at += 3) data.replace(at, 2, "<\\/");
    html << data << "</script>\n</body></html>\n";
    return html.str();
}

// The whole text is made before writeFile opens the file, so an exception while building it leaves
// an older report as it was.
bool writeHtmlReport(const std::filesystem::path& file, const std::vector<RunRecord>& runs, std::ostream& errors) {
    return writeFile(file, htmlReport(runs), errors);
}

bool writeJsonReport(const std::filesystem::path& file, const std::vector<RunRecord>& runs, std::ostream& errors) {
    return writeFile(file, jsonReport(runs), errors);
}

}  // namespace dw::app
