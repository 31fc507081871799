// Decoding a run's stations for the checks, with the intake's decoders.
#include "tarvo/checks/run_stations.h"

#include "tarvo/intake/record_syntax.h"
#include "tarvo/intake/station_arithmetic.h"

namespace tarvo::checks {

namespace {

using intake::RunLines;

// Groups of five lines by position, as the record book reads them.
std::vector<StationReadings> DecodeDoubleRead(const RunLines& runLines) {
    RunLines lines = runLines;
    intake::RemoveRecordBookSkippedLines(lines);
    intake::ReadingSlots slots;
    intake::ConvertedStation previous;
    std::vector<StationReadings> stations;
    intake::WalkRecordBookGroups(lines, slots, [&] {
        const intake::ConvertedStation converted = intake::ConvertStation(slots, previous);
        previous = converted;
        StationReadings station;
        station.number = static_cast<int>(stations.size()) + 1;
        station.backPoint = intake::StripLeadingZeros(slots.b1.pointNumberText);
        station.forePoint = intake::StripLeadingZeros(slots.f1.pointNumberText);
        static_cast<intake::ConvertedStation&>(station) = converted;
        stations.push_back(std::move(station));
    });
    return stations;
}

// A value of a word scaled by the unit digit it carries; a digit that is not
// recognised keeps the divisor the last word of its kind had.
double ScaledValue(std::string_view word, double& divisor) {
    const intake::UnitDivisor unit = intake::UnitDivisorOfWord(word);
    if (unit.known) {
        divisor = unit.divisor;
    }
    return intake::WordSign(word) * intake::WordValue(word) / divisor;
}

// Reading lines by content; a station closes at its closing height line.
std::vector<StationReadings> DecodeSingleRead(const RunLines& lines) {
    std::vector<StationReadings> stations;
    StationReadings current;
    std::vector<std::string> words;
    double distanceDivisor = 1000.0;
    double readingDivisor = 1000.0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string normalised = intake::NormaliseLine(lines[i]);
        const intake::Format3LineKind kind = intake::ClassifyFormat3Line(normalised);
        if (kind == intake::Format3LineKind::ClosingHeight) {
            current.number = static_cast<int>(stations.size()) + 1;
            stations.push_back(current);
            continue;
        }
        if (kind != intake::Format3LineKind::Reading) {
            continue;
        }
        int count = 0;  // the words of this line are the first `count`
        intake::SplitWords(normalised, words, count);
        const double distance = ScaledValue(intake::WordByNumber(words, count, 2), distanceDivisor);
        const double reading = ScaledValue(intake::WordByNumber(words, count, 3), readingDivisor);
        const std::string point =
            intake::PointNumberOfFirstWord(intake::WordByNumber(words, count, 1));
        switch (intake::Format3ReadingKindOf(normalised)) {
            case intake::Format3ReadingKind::B1:
                current.B1 = reading;
                current.distB1 = distance;
                current.backPoint = point;
                break;
            case intake::Format3ReadingKind::F1:
                current.F1 = reading;
                current.distF1 = distance;
                current.forePoint = point;
                break;
            default:
                break;  // intermediate sights are neither back nor fore sights
        }
    }
    return stations;
}

}  // namespace

intake::StationDifferences StationReadings::Differences() const {
    return intake::DifferencesOf(
        intake::ConvertedStation{B1, F1, B2, F2, distB1, distF1, distB2, distF2});
}

double StationReadings::BackDistance(bool doubleRead) const {
    return doubleRead ? Differences().backDistance : distB1;
}

double StationReadings::ForeDistance(bool doubleRead) const {
    return doubleRead ? Differences().foreDistance : distF1;
}

double StationReadings::HeightDifference(bool doubleRead) const {
    return doubleRead ? Differences().heightDiffMean : B1 - F1;
}

std::string RunStations::StartPoint() const {
    return stations.empty() ? std::string() : stations.front().backPoint;
}

std::string RunStations::EndPoint() const {
    return stations.empty() ? std::string() : stations.back().forePoint;
}

double RunStations::LengthMetres() const {
    double sum = 0;
    for (const StationReadings& station : stations) {
        sum += station.BackDistance(doubleRead) + station.ForeDistance(doubleRead);
    }
    return sum;
}

double RunStations::HeightDifferenceMetres() const {
    double sum = 0;
    for (const StationReadings& station : stations) {
        sum += station.HeightDifference(doubleRead);
    }
    return sum;
}

RunSummary Summarise(const RunStations& run) {
    return {run.runNumber, run.StartPoint(), run.EndPoint(), run.LengthMetres(),
            run.HeightDifferenceMetres()};
}

bool IsDoubleReadRun(const intake::RunLines& runLines) {
    for (std::size_t i = 2; i < runLines.size(); ++i) {
        const std::string_view line = runLines[i];
        if (intake::Holds(line, "32..") &&
            (intake::Holds(line, "335.") || intake::Holds(line, "336."))) {
            return true;
        }
    }
    return false;
}

RunStations DecodeRunStations(const intake::RunLines& runLines, int runNumber) {
    RunStations run;
    run.runNumber = runNumber;
    run.doubleRead = IsDoubleReadRun(runLines);
    run.stations = run.doubleRead ? DecodeDoubleRead(runLines) : DecodeSingleRead(runLines);
    return run;
}

}  // namespace tarvo::checks
