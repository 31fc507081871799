// Simulation of leveling lines. All recorded values are integers in the unit
// of the words ("ticks": 1 mm, 0.1 mm or 0.01 mm), so what the truth says is
// exactly what the file holds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "deterministic_random.h"
#include "record_words.h"
#include "tarvo/tools/measurement_generator.h"

namespace tarvo::tools {
namespace {

constexpr double kMinHeight = 5.0;  // metres; heights stay positive
constexpr double kMaxHeight = 900.0;
constexpr double kMinStaff = 0.3;  // staff readings, metres
constexpr double kMaxStaff = 2.9;
constexpr double kMinSight = 5.0;  // sight distances, metres
constexpr double kMaxSight = 50.0;
constexpr std::int64_t kMaxPointNumber = 9'999'999;  // 7 digits survive every decoding

std::int64_t TicksPerMetre(int unitDigit) {
    return unitDigit == 0 ? 1'000 : unitDigit == 6 ? 10'000 : 100'000;
}

// Half of an integer, rounded half away from zero.
std::int64_t HalfOf(std::int64_t twice) {
    return twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2);
}

bool ValidOrder(std::string_view order) {
    return order.size() == 4 && std::count(order.begin(), order.end(), 'B') == 2 &&
           std::count(order.begin(), order.end(), 'F') == 2;
}

std::vector<std::string> SplitOrders(const std::string& text) {
    std::vector<std::string> orders;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        orders.push_back(text.substr(start, slash - start));
        if (slash == std::string::npos) {
            return orders;
        }
        start = slash + 1;
    }
}

enum class Kind { B1, F1, B2, F2 };

struct Reading {
    Kind kind;
    std::int64_t point, distance, value;  // point number; distance and reading in ticks
};

class Simulation {
  public:
    Simulation(const GeneratorOptions& options, const std::function<void(std::string_view)>& sink)
        : options_(options),
          sink_(sink),
          words_(options.form),
          random_(options.seed),
          ticksPerMetre_(TicksPerMetre(options.unitDigit)),
          unit_(static_cast<char>('0' + options.unitDigit)),
          orders_(SplitOrders(options.readingOrder)) {}

    SurveyTruth Run() {
        SurveyTruth truth;
        truth.options = options_;
        for (int run = 1; run <= options_.runs; ++run) {
            truth.runs.push_back(GenerateRun(run));
        }
        truth.lineCount = lineNumber_;
        return truth;
    }

  private:
    RunTruth GenerateRun(int number) {
        RunTruth run;
        run.number = number;
        const char method = options_.mode == StationMode::DoubleRead ? '2' : '1';
        std::string markerData =
            "?" + std::string(static_cast<std::size_t>(words_.dataDigits() - 2), '.');
        markerData += method;
        run.markerLine = Emit({words_.Text(MarkerHead(), '+', markerData)});

        const std::int64_t startPoint = NextPoint();
        height_ = Ticks(random_.Uniform(50.0, 400.0));
        slope_ = 0.0;
        distanceDifferenceSum_ = 0;
        run.startPoint = std::to_string(startPoint);
        run.startHeight = Metres(height_);
        Emit({FirstWord(startPoint), words_.Value(Head("83..0"), height_)});

        for (int s = 1; s <= options_.stationsPerRun; ++s) {
            StationTruth station = options_.mode == StationMode::DoubleRead
                                       ? DoubleReadStation(s, startPoint, run)
                                       : SingleReadStation(s, startPoint, run);
            run.stations.push_back(std::move(station));
            AddExtras(run);
        }
        return run;
    }

    StationTruth DoubleReadStation(int number, std::int64_t firstPoint, const RunTruth& run) {
        StationTruth station = BeginStation(number, firstPoint, run);
        const std::int64_t backPoint = std::stoll(station.backPoint);
        const std::int64_t forePoint = NextPoint();
        station.forePoint = std::to_string(forePoint);

        const double dh = NextHeightDifference();
        const double back = random_.Uniform(std::max(kMinStaff, kMinStaff + dh),
                                            std::min(kMaxStaff, kMaxStaff + dh));
        const double fore = back - dh;
        const double backSight = random_.Uniform(kMinSight, kMaxSight);
        const double foreSight = ForeSight(backSight);

        Reading b1{Kind::B1, backPoint, Distance(backSight), StaffReading(back)};
        Reading b2{Kind::B2, backPoint, Distance(backSight), StaffReading(back)};
        Reading f1{Kind::F1, forePoint, Distance(foreSight), StaffReading(fore)};
        Reading f2{Kind::F2, forePoint, Distance(foreSight), StaffReading(fore)};

        const std::string& order = orders_[static_cast<std::size_t>(number - 1) % orders_.size()];
        int backs = 0;
        int fores = 0;
        for (const char letter : order) {
            const Reading& r = letter == 'B' ? (backs++ == 0 ? b1 : b2) : (fores++ == 0 ? f1 : f2);
            const std::int64_t line = EmitReading(r);
            if (station.firstLine == 0) {
                station.firstLine = line;
            }
            station.order += std::string(station.order.empty() ? "" : " ") + KindName(r.kind);
        }
        station.B1 = Metres(b1.value);
        station.B2 = Metres(b2.value);
        station.F1 = Metres(f1.value);
        station.F2 = Metres(f2.value);
        station.distB1 = Metres(b1.distance);
        station.distB2 = Metres(b2.distance);
        station.distF1 = Metres(f1.distance);
        station.distF2 = Metres(f2.distance);

        const std::int64_t heightDifference = HalfOf((b1.value - f1.value) + (b2.value - f2.value));
        const std::int64_t distanceDifference =
            HalfOf((b1.distance + b2.distance) - (f1.distance + f2.distance));
        CloseStation(station, forePoint, heightDifference, distanceDifference);
        return station;
    }

    StationTruth SingleReadStation(int number, std::int64_t firstPoint, const RunTruth& run) {
        StationTruth station = BeginStation(number, firstPoint, run);
        const std::int64_t backPoint = std::stoll(station.backPoint);
        const double dh = NextHeightDifference();
        const double back = random_.Uniform(std::max(kMinStaff, kMinStaff + dh),
                                            std::min(kMaxStaff, kMaxStaff + dh));
        const double backSight = random_.Uniform(kMinSight, kMaxSight);
        const Reading b1{Kind::B1, backPoint, Distance(backSight), StaffReading(back)};
        station.firstLine = EmitReading(b1);
        station.order = "B1";

        const int intermediates = random_.Integer(0, options_.maxIntermediates);
        for (int k = 0; k < intermediates; ++k) {
            IntermediateTruth point;
            const std::int64_t pointNumber = NextPoint();
            const std::int64_t distance = Distance(random_.Uniform(kMinSight, kMaxSight));
            const std::int64_t reading = Ticks(random_.Uniform(kMinStaff, kMaxStaff));
            const std::int64_t pointHeight = height_ + b1.value - reading;
            point.point = std::to_string(pointNumber);
            point.readingLine = Emit({FirstWord(pointNumber), words_.Value(Head("32..."), distance),
                                      words_.Value(Head("333.0"), reading)});
            point.heightLine =
                Emit({FirstWord(pointNumber), words_.Value(Head("83..0"), pointHeight)});
            point.reading = Metres(reading);
            point.distance = Metres(distance);
            point.height = Metres(pointHeight);
            station.intermediates.push_back(point);
            station.order += " I";
        }

        const std::int64_t forePoint = NextPoint();
        station.forePoint = std::to_string(forePoint);
        const Reading f1{Kind::F1, forePoint, Distance(ForeSight(backSight)),
                         StaffReading(back - dh)};
        EmitReading(f1);
        station.order += " F1";
        station.B1 = Metres(b1.value);
        station.F1 = Metres(f1.value);
        station.distB1 = Metres(b1.distance);
        station.distF1 = Metres(f1.distance);
        CloseStation(station, forePoint, b1.value - f1.value, b1.distance - f1.distance);
        return station;
    }

    StationTruth BeginStation(int number, std::int64_t firstPoint, const RunTruth& run) {
        StationTruth station;
        station.number = number;
        station.backPoint =
            run.stations.empty() ? std::to_string(firstPoint) : run.stations.back().forePoint;
        return station;
    }

    void CloseStation(StationTruth& station, std::int64_t forePoint, std::int64_t heightDifference,
                      std::int64_t distanceDifference) {
        height_ += heightDifference;
        distanceDifferenceSum_ += distanceDifference;
        station.heightDifference = Metres(heightDifference);
        station.distanceDifference = Metres(distanceDifference);
        station.distanceDifferenceSum = Metres(distanceDifferenceSum_);
        station.height = Metres(height_);
        station.closingLine = Emit(
            {FirstWord(forePoint), words_.Value(Head("571.0"), distanceDifference),
             words_.Value(Head("572.0"), distanceDifferenceSum_),
             words_.Value(Head("573.0"), heightDifference), words_.Value(Head("83..0"), height_)});
        lastStationHeightDifference_ = heightDifference;
        lastForePoint_ = forePoint;
    }

    void AddExtras(RunTruth& run) {
        if (random_.Chance(options_.rate374)) {
            run.extras.push_back({Emit({FirstWord(lastForePoint_),
                                        words_.Value(Head("374.0"), lastStationHeightDifference_),
                                        words_.Value(Head("83..0"), height_)}),
                                  "374."});
        }
        if (random_.Chance(options_.rate505)) {
            clockSeconds_ += random_.Integer(60, 600);
            const std::int64_t hhmmss = (clockSeconds_ / 3600 % 24) * 10000 +
                                        (clockSeconds_ / 60 % 60) * 100 + clockSeconds_ % 60;
            run.extras.push_back(
                {Emit({FirstWord(lastForePoint_), words_.Value("505.00", hhmmss)}), "505."});
        }
        if (random_.Chance(options_.rate515)) {
            run.extras.push_back(
                {Emit({FirstWord(lastForePoint_),
                       words_.Value("515...", static_cast<std::int64_t>(run.stations.size()))}),
                 "515."});
        }
    }

    // Next station's true height difference: a walk with some persistence of
    // slope, kept inside the height range and the staff's reach.
    double NextHeightDifference() {
        double dh = std::clamp(0.6 * slope_ + random_.Uniform(-1.0, 1.0), -2.3, 2.3);
        const double next = Metres(height_) + dh;
        if (next < kMinHeight || next > kMaxHeight) {
            dh = -dh;
        }
        slope_ = dh;
        return dh;
    }

    // A fore sight near the back sight that leans against the run's
    // accumulated distance difference, as crews keep it small.
    double ForeSight(double backSight) {
        const double lean = 0.5 * Metres(distanceDifferenceSum_);
        return std::clamp(backSight + random_.Uniform(-1.5, 1.5) + lean, kMinSight, kMaxSight);
    }

    // A measured distance: the sight plus a few millimetres, to whole millimetres.
    std::int64_t Distance(double sight) {
        const auto millimetres = std::llround((sight + random_.Noise(0.002)) * 1000.0);
        return millimetres * (ticksPerMetre_ / 1000);
    }

    // A staff reading: the true reading plus about 0.2 mm of noise.
    std::int64_t StaffReading(double reading) {
        return Ticks(reading + std::clamp(random_.Noise(0.0002), -0.001, 0.001));
    }

    std::int64_t EmitReading(const Reading& r) {
        static constexpr const char* kIndex[] = {"331.0", "332.0", "335.0", "336.0"};
        return Emit({FirstWord(r.point), words_.Value(Head("32..."), r.distance),
                     words_.Value(Head(kIndex[static_cast<int>(r.kind)]), r.value)});
    }

    static const char* KindName(Kind kind) {
        static constexpr const char* kNames[] = {"B1", "F1", "B2", "F2"};
        return kNames[static_cast<int>(kind)];
    }

    // Head of a word: a 5-character index block and the unit digit.
    std::string Head(std::string_view index) const { return std::string(index) + unit_; }

    // Word 1: "11" and the line's number as the index block, then the point number.
    std::string FirstWord(std::int64_t point) const {
        char head[8];
        std::snprintf(head, sizeof head, "11%04d", static_cast<int>((lineNumber_ + 1) % 10000));
        return words_.Value(head, point);
    }
    // Head of the marker line's word: "41" and the line's number.
    std::string MarkerHead() const {
        char head[8];
        std::snprintf(head, sizeof head, "41%04d", static_cast<int>((lineNumber_ + 1) % 10000));
        return head;
    }

    std::int64_t NextPoint() {
        if (nextPoint_ > kMaxPointNumber) {
            throw std::range_error("too many points for 7-digit point numbers");
        }
        return nextPoint_++;
    }

    std::int64_t Emit(std::initializer_list<std::string> words) {
        std::string line(words_.LineStart());
        for (const auto& word : words) {
            line += word;
        }
        sink_(line);
        return ++lineNumber_;
    }

    std::int64_t Ticks(double metres) const {
        return std::llround(metres * static_cast<double>(ticksPerMetre_));
    }
    double Metres(std::int64_t ticks) const {
        return static_cast<double>(ticks) / static_cast<double>(ticksPerMetre_);
    }

    const GeneratorOptions& options_;
    const std::function<void(std::string_view)>& sink_;
    WordWriter words_;
    DeterministicRandom random_;
    std::int64_t ticksPerMetre_;
    char unit_;
    std::vector<std::string> orders_;
    std::int64_t lineNumber_ = 0;
    std::int64_t nextPoint_ = 1;
    std::int64_t height_ = 0;
    double slope_ = 0.0;
    std::int64_t distanceDifferenceSum_ = 0;
    std::int64_t lastStationHeightDifference_ = 0;
    std::int64_t lastForePoint_ = 0;
    std::int64_t clockSeconds_ = 8 * 3600;
};

}  // namespace

std::string CheckOptions(const GeneratorOptions& options) {
    if (options.runs < 0 || options.stationsPerRun < 0) {
        return "测段数和测站数不能为负数";
    }
    if (options.unitDigit != 0 && options.unitDigit != 6 && options.unitDigit != 8) {
        return "单位位只能是 0、6 或 8";
    }
    if (options.mode == StationMode::DoubleRead) {
        const auto orders = SplitOrders(options.readingOrder);
        if (orders.size() > 2 || !std::all_of(orders.begin(), orders.end(), ValidOrder)) {
            return "读数顺序应为两个 B 和两个 F 组成的四个字母，例如 BFFB 或 BFFB/FBBF";
        }
        if (options.maxIntermediates != 0) {
            return "中间点只用于单次读数测站";
        }
    }
    if (options.maxIntermediates < 0 || options.maxIntermediates > 50) {
        return "每站中间点数应在 0 到 50 之间";
    }
    for (const double rate : {options.rate374, options.rate505, options.rate515}) {
        if (!(rate >= 0.0 && rate <= 1.0)) {
            return "附加记录行的概率应在 0 到 1 之间";
        }
    }
    const double points =
        static_cast<double>(options.runs) *
        (1.0 + static_cast<double>(options.stationsPerRun) * (1.0 + options.maxIntermediates));
    if (points > static_cast<double>(kMaxPointNumber)) {
        return "点数过多：点号最多 7 位";
    }
    return {};
}

int UnitDecimals(int unitDigit) {
    return unitDigit == 0 ? 3 : unitDigit == 6 ? 4 : 5;
}

SurveyTruth GenerateSurvey(const GeneratorOptions& options,
                           const std::function<void(std::string_view)>& sink) {
    if (const std::string fault = CheckOptions(options); !fault.empty()) {
        throw std::invalid_argument(fault);
    }
    return Simulation(options, sink).Run();
}

std::string GenerateTqrText(const GeneratorOptions& options, std::string_view lineEnd,
                            SurveyTruth* truth) {
    std::string text;
    SurveyTruth made = GenerateSurvey(options, [&](std::string_view line) {
        text += line;
        text += lineEnd;
    });
    if (truth != nullptr) {
        *truth = std::move(made);
    }
    return text;
}

}  // namespace tarvo::tools
