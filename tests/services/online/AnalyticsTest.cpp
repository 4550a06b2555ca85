/*
 * Checks the path of an analytics event from the static front to a sink, and the sink that writes
 * events to disk. The front passes an event on only while a sink is set and consent is given. Both
 * are static state, so the fixture resets them after each test. The file tests skip the front:
 * they write to a sink in a temporary directory of their own and read its lines back as JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <fstream>
#include <random>
#include <vector>

#include "services/online/Analytics.h"
#include "services/online/AnalyticsFileSink.h"

namespace {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // The process id and a random number keep test processes that run side by side out of each
        // other's directory.
        path_ = std::filesystem::temp_directory_path() /
                ("ironstride-analytics-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty list, so callers check the count before they index.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class Recorder final : public AnalyticsSink {
public:
    explicit Recorder(std::vector<std::string>& into) : into_(into) {}
    void write(std::string_view name) override { into_.emplace_back(name); }

private:
    // The front owns the sink and destroys it when it is replaced, so the events are kept with the
    // test, which must outlast the recorder's last write.
    std::vector<std::string>& into_;
};

class AnalyticsTest : public ::testing::Test {
protected:
    ~AnalyticsTest() override {
        Analytics::setSink(nullptr);
        Analytics::setConsentGiven(false);
    }
};

TEST_F(AnalyticsTest, NothingIsReportedBeforeConsentNorWithoutASink) {
    std::vector<std::string> seen;
    Analytics::setConsentGiven(false);
    Analytics::report("without sink");
    Analytics::setSink(std::make_unique<Recorder>(seen));
    Analytics::report("before consent");
    EXPECT_TRUE(seen.empty());

    Analytics::setConsentGiven(true);
    Analytics::report("after consent");
    Analytics::setSink(nullptr);
    Analytics::report("sink removed");
    // Events held back earlier are dropped, not queued: giving consent does not bring "before
    // consent" back.
    EXPECT_EQ(seen, std::vector<std::string>{"after consent"});
}

TEST_F(AnalyticsTest, EventNamesAreWrittenJsonEscapedOneLineEach) {
    TempDir dir;
    AnalyticsFileSink sink(dir.path());
    // The explicit length of 10 keeps the zero byte and the text after it, which a plain literal
    // would cut off. The empty name must still get a line of its own.
    const std::vector<std::string> names = {"https://store.test/app?id=1", "quote \" and \\ back",
                                            "two\nlines\r\t", std::string("nul\0inside", 10), ""};
    for (const auto& n : names)
        sink.write(n);
    // Kept out of `names` because bytes that are not UTF-8 cannot come back unchanged from JSON;
    // the line need only be valid.
    sink.write("bad utf-8 \xff\xfe");

    const auto written = lines(dir.path() / AnalyticsFileSink::kFileName);
    // Five names and the bad one make 6 lines. A line break written unescaped would raise the
    // count.
    ASSERT_EQ(written.size(), names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto parsed = nlohmann::json::parse(written[i]);
        EXPECT_EQ(parsed.at("event").get<std::string>(), names[i]) << written[i];
    }
    EXPECT_TRUE(nlohmann::json::accept(written.back())) << written.back();
}

TEST_F(AnalyticsTest, TheFileIsRotatedAtItsCap) {
    TempDir dir;
    // The names event-00 to event-09 are equally long, so this one line gives the size of each,
    // and the cap holds exactly four.
    const std::string line = AnalyticsFileSink::lineFor("event-00");
    const std::uintmax_t cap = line.size() * 4;
    AnalyticsFileSink sink(dir.path(), cap);
    for (int i = 0; i < 10; ++i)
        sink.write("event-0" + std::to_string(i));

    const auto current = dir.path() / AnalyticsFileSink::kFileName;
    const auto rotated = dir.path() / AnalyticsFileSink::kRotatedName;
    EXPECT_LE(std::filesystem::file_size(current), cap);
    EXPECT_LE(std::filesystem::file_size(rotated), cap);
    // Ten events, four per file: the newest two in the current file, the four before in the old.
    const auto newest = lines(current);
    const auto older = lines(rotated);
    ASSERT_EQ(newest.size(), 2u);
    ASSERT_EQ(older.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(newest.back()).at("event"), "event-09");
    EXPECT_EQ(nlohmann::json::parse(older.front()).at("event"), "event-04");
    // A second rotation replaces the old file instead of adding a third, so event-00 to event-03
    // are gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
