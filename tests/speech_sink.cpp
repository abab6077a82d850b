// A sound card that plays at real speed: it takes the speech that ALSA's file plugin writes to a
// named pipe at the audio rate, so a speech-dispatcher that writes faster waits, as on a real
// card. Each stretch of sound (16-bit samples louder than a whisper; ALSA writes silence between
// utterances) goes to the log as two lines, "start TIME" as it begins and "end TIME" once it has
// been quiet for a tenth of a second, in seconds since the epoch.
//
//     speech_sink PIPE LOG [BYTES_PER_SECOND]
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

double Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Whether any 16-bit sample of the bytes is louder than a whisper.
bool Sounds(const char* bytes, ssize_t size) {
    constexpr int Whisper = 256;
    for (ssize_t i = 0; i + 1 < size; i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes + i, sizeof sample);
        if (sample > Whisper || sample < -Whisper) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: speech_sink PIPE LOG [BYTES_PER_SECOND]\n");
        return 2;
    }
    const long rate = argc > 3 ? std::atol(argv[3]) : 44100; // 22050 Hz, 16-bit mono
    if (mkfifo(argv[1], 0600) != 0 && errno != EEXIST) {
        std::perror("mkfifo");
        return 1;
    }
    // Read and write: the pipe never ends while speech-dispatcher opens and closes it.
    const int pipe = open(argv[1], O_RDWR | O_NONBLOCK);
    FILE* log = std::fopen(argv[2], "w");
    if (pipe < 0 || log == nullptr) {
        std::perror("open");
        return 1;
    }
    // The least a pipe holds, a tenth of a second at this rate: no second buffer of speech.
    fcntl(pipe, F_SETPIPE_SZ, 4096);
    constexpr long TickUs = 10000; // 10 ms
    const long perTick = rate * TickUs / 1000000;
    constexpr double Gap = 0.1; // silence that ends a stretch of sound
    bool sounding = false;
    double last = 0;
    long budget = 0;
    char buffer[65536];
    for (;;) {
        usleep(TickUs);
        budget = budget + perTick > 2 * perTick ? 2 * perTick : budget + perTick;
        const ssize_t got = read(pipe, buffer, size_t(budget & ~1L)); // whole samples
        const double now = Now();
        if (got > 0) {
            budget -= got;
        }
        if (got > 0 && Sounds(buffer, got)) {
            if (!sounding) {
                std::fprintf(log, "start %.3f\n", now);
                std::fflush(log);
                sounding = true;
            }
            last = now;
        } else if (sounding && now - last > Gap) {
            std::fprintf(log, "end %.3f\n", last);
            std::fflush(log);
            sounding = false;
        }
    }
}
