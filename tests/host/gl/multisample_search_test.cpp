#include "gl/multisample_search.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr int SAMPLES_VALUE = 17; // index of the WGL_SAMPLES_ARB value in the list

// A driver that answers each request from a script and remembers what it was asked.
class FakeChooser {
public:
    explicit FakeChooser(std::vector<PixelFormatReply> replies) : replies_(std::move(replies)) {}

    PixelFormatReply operator()(const MultisampleAttributes& attributes) {
        requests.push_back(attributes);
        return requests.size() <= replies_.size() ? replies_[requests.size() - 1] : refused();
    }

    std::vector<int> samplesAskedFor() const {
        std::vector<int> samples;
        for (const MultisampleAttributes& request : requests) {
            samples.push_back(request[SAMPLES_VALUE]);
        }
        return samples;
    }

    static PixelFormatReply refused() { return {true, 0, 0, 0}; }
    static PixelFormatReply found(int format) { return {true, 1, format, 1}; }

    std::vector<MultisampleAttributes> requests;

private:
    std::vector<PixelFormatReply> replies_;
};

MultisampleChoice search(FakeChooser& chooser) {
    return searchMultisamplePixelFormat(
        [&](const MultisampleAttributes& attributes) { return chooser(attributes); });
}

TEST(MultisampleAttributes, AskForAnAcceleratedDoubleBufferedMultisampleFormat) {
    const MultisampleAttributes expected = {
        0x2001, 1,      // WGL_DRAW_TO_WINDOW_ARB
        0x2003, 0x2027, // WGL_ACCELERATION_ARB: WGL_FULL_ACCELERATION_ARB
        0x2014, 24,     // WGL_COLOR_BITS_ARB
        0x201B, 8,      // WGL_ALPHA_BITS_ARB
        0x2022, 24,     // WGL_DEPTH_BITS_ARB
        0x2023, 8,      // WGL_STENCIL_BITS_ARB
        0x2011, 1,      // WGL_DOUBLE_BUFFER_ARB
        0x2041, 1,      // WGL_SAMPLE_BUFFERS_ARB
        0x2042, 8,      // WGL_SAMPLES_ARB
        0,      0,
    };
    EXPECT_EQ(multisampleAttributes(8), expected);
}

TEST(MultisampleSearch, TheBestFormatOnOfferIsTakenAfterTheRefusedOnes) {
    FakeChooser chooser({FakeChooser::refused(), FakeChooser::found(42)});
    const MultisampleChoice choice = search(chooser);
    EXPECT_EQ(choice.pixelFormat, 42);
    EXPECT_EQ(choice.samples, 8);
    EXPECT_EQ(chooser.samplesAskedFor(), (std::vector<int>{16, 8}));
    // Each request is the full list with only the sample count changed.
    EXPECT_EQ(chooser.requests[0], multisampleAttributes(16));
    EXPECT_EQ(chooser.requests[1], multisampleAttributes(8));
}

TEST(MultisampleSearch, SixteenSamplesAcceptedAtOnceEndsTheSearch) {
    FakeChooser chooser({FakeChooser::found(7)});
    const MultisampleChoice choice = search(chooser);
    EXPECT_EQ(choice.pixelFormat, 7);
    EXPECT_EQ(choice.samples, 16);
    EXPECT_EQ(chooser.requests.size(), 1u);
}

TEST(MultisampleSearch, AllFiveRefusedGivesNoFormatAndOneSample) {
    FakeChooser chooser({});
    const MultisampleChoice choice = search(chooser);
    EXPECT_EQ(choice.pixelFormat, 0);
    EXPECT_EQ(choice.samples, 1);
    EXPECT_EQ(chooser.samplesAskedFor(), (std::vector<int>{16, 8, 4, 2, 1}));
}

TEST(MultisampleSearch, AFormatWithOneSampleIsStillAFormat) {
    FakeChooser chooser({FakeChooser::refused(), FakeChooser::refused(), FakeChooser::refused(),
                         FakeChooser::refused(), FakeChooser::found(3)});
    const MultisampleChoice choice = search(chooser);
    EXPECT_EQ(choice.pixelFormat, 3);
    EXPECT_EQ(choice.samples, 1);
    EXPECT_EQ(chooser.requests.back()[15], 1); // still one sample buffer asked for
}

TEST(MultisampleSearch, OnlyExactlyOneWithAMatchCountsAsFound) {
    // Replies that must not be taken: success without a match, and results other than 1 (a
    // driver's TRUE is 1; anything else is an error or garbage) even with a format and count.
    FakeChooser chooser(
        {{true, 1, 9, 0}, {true, 2, 9, 1}, {true, -1, 9, 1}, {true, 0, 9, 1}, {true, 1, 5, 3}});
    const MultisampleChoice choice = search(chooser);
    EXPECT_EQ(choice.pixelFormat, 5);
    EXPECT_EQ(choice.samples, 1);
    EXPECT_EQ(chooser.requests.size(), 5u);
}

TEST(MultisampleSearch, AChooserThatIsNotAvailableEndsTheSearchAtOnce) {
    FakeChooser chooser({{false, 1, 9, 1}});
    const MultisampleChoice choice = search(chooser);
    EXPECT_EQ(choice.pixelFormat, 0);
    EXPECT_EQ(choice.samples, 1);
    EXPECT_EQ(chooser.requests.size(), 1u);
}

} // namespace
