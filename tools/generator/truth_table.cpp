// The generator's values as a tab-separated table, for tests in any language.
#include <charconv>
#include <ostream>
#include <string>

#include "tarvo/tools/measurement_generator.h"

namespace tarvo::tools {
namespace {

class Row {
  public:
    Row(std::ostream& out, int decimals) : out_(out), decimals_(decimals) {}
    Row& Text(const std::string& text) {
        Separate();
        out_ << text;
        return *this;
    }
    Row& Integer(std::int64_t value) { return Text(std::to_string(value)); }
    Row& Value(double value) {
        // "%.*f" without the C library, whose point follows the locale.
        char text[400];
        const auto end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals_).ptr;
        return Text(std::string(text, end));
    }
    Row& Empty(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Text("");
        }
        return *this;
    }
    ~Row() { out_ << '\n'; }

  private:
    void Separate() {
        if (!first_) {
            out_ << '\t';
        }
        first_ = false;
    }
    std::ostream& out_;
    int decimals_;
    bool first_ = true;
};

}  // namespace

void WriteTruthTable(const SurveyTruth& truth, std::ostream& out) {
    const int decimals = UnitDecimals(truth.options.unitDigit);
    out << "run\tkind\tstation\tline\tbackPoint\tpoint\tB1\tF1\tB2\tF2\tI\t"
           "distB1\tdistF1\tdistB2\tdistF2\tdistI\theightDifference\theight\n";
    for (const RunTruth& run : truth.runs) {
        Row(out, decimals)
            .Integer(run.number)
            .Text("start")
            .Empty()
            .Integer(run.markerLine + 1)
            .Empty()
            .Text(run.startPoint)
            .Empty(11)
            .Value(run.startHeight);
        for (const StationTruth& s : run.stations) {
            for (const IntermediateTruth& i : s.intermediates) {
                Row(out, decimals)
                    .Integer(run.number)
                    .Text("intermediate")
                    .Integer(s.number)
                    .Integer(i.readingLine)
                    .Text(s.backPoint)
                    .Text(i.point)
                    .Empty(4)
                    .Value(i.reading)
                    .Empty(4)
                    .Value(i.distance)
                    .Empty()
                    .Value(i.height);
            }
            const bool doubleRead = truth.options.mode == StationMode::DoubleRead;
            Row row(out, decimals);
            row.Integer(run.number)
                .Text("station")
                .Integer(s.number)
                .Integer(s.firstLine)
                .Text(s.backPoint)
                .Text(s.forePoint)
                .Value(s.B1)
                .Value(s.F1);
            if (doubleRead) {
                row.Value(s.B2).Value(s.F2);
            } else {
                row.Empty(2);
            }
            row.Empty().Value(s.distB1).Value(s.distF1);
            if (doubleRead) {
                row.Value(s.distB2).Value(s.distF2);
            } else {
                row.Empty(2);
            }
            row.Empty().Value(s.heightDifference).Value(s.height);
        }
        for (const ExtraLineTruth& extra : run.extras) {
            Row(out, decimals)
                .Integer(run.number)
                .Text("extra " + extra.kind)
                .Empty()
                .Integer(extra.line)
                .Empty(14);
        }
    }
}

}  // namespace tarvo::tools
