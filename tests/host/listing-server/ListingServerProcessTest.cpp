// The listing server as a program: its command line, the first line it prints, and a clean stop
// on SIGTERM or SIGINT.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

using Quorvane::Tests::TempFolder;

// Contains a word that appears nowhere else in the output, so a search for SECRET in the logs also
// finds a token that was cut short or altered.
constexpr const char* kToken = "tok-SECRET-123";

// The port of a line {"listening": "http://127.0.0.1:PORT"}, or -1 when the line is not that.
int ListeningPort(const std::string& line)
{
    const std::string prefix = R"({"listening": "http://127.0.0.1:)";
    const std::string suffix = R"("})";
    // The length test comes first so that prefix and suffix cannot overlap and at least one
    // character is left for the port. With port 8080 the line has 32 + 4 + 2 = 38 characters, and
    // the substring taken below is the 4 in the middle.
    if (line.size() <= prefix.size() + suffix.size() || line.rfind(prefix, 0) != 0 ||
        line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
    {
        return -1;
    }
    const std::string port = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
    // Digits only and at most five of them, so stoi can neither throw nor overflow.
    if (port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5)
    {
        return -1;
    }
    return std::stoi(port);
}

// One run of the server binary with its standard output and error read through pipes.
class ServerProcess
{
public:
    explicit ServerProcess(std::vector<std::string> arguments)
    {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
        {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        // The path becomes argv[0], which execv also uses as the file to run.
        arguments.insert(arguments.begin(), QUORVANE_LISTING_SERVER_PATH);
        mPid = fork();
        if (mPid == 0)
        {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(out[0]);
            close(err[0]);
            // The pointers refer to the strings in arguments, which stay alive until execv
            // replaces the process; the list must end with a null pointer.
            std::vector<char*> argv;
            for (std::string& argument : arguments)
            {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the test process, and 127 matches none of the statuses the tests expect.
            _exit(127);
        }
        // The parent has to give up its write ends, or the pipes would never report end of file
        // and Errors would block for good.
        close(out[1]);
        close(err[1]);
        mOut = out[0];
        mErr = err[0];
    }
    ~ServerProcess()
    {
        // Covers a test that stopped early on a failed assertion: the server is killed and reaped.
        // A pid of -1 must not get through, because kill(-1) signals every process it is allowed
        // to reach.
        if (mPid > 0 && mStatus < 0)
        {
            kill(mPid, SIGKILL);
            Wait();
        }
        close(mOut);
        close(mErr);
    }

    // The first line of standard output, waiting at most 30 s.
    std::string FirstLine()
    {
        // Reads byte by byte so that nothing after the newline is taken. End of file ends the loop
        // as well, so a server that exits without printing gives an empty string.
        std::string line;
        char c = 0;
        while (Readable(mOut) && read(mOut, &c, 1) == 1 && c != '\n')
        {
            line += c;
        }
        return line;
    }

    // Blocks until the server ends and gives its exit code, or 128 plus the signal number as
    // shells do: dying from an unhandled SIGTERM (15) gives 143, not 0. Storing the status also
    // tells the destructor that the pid is already reaped and must not be signalled.
    int Wait()
    {
        int status = 0;
        waitpid(mPid, &status, 0);
        mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return mStatus;
    }

    // Reads standard error to its end, which comes only once the server has exited, so call it
    // after Wait.
    std::string Errors()
    {
        std::string text;
        char buffer[4096];
        ssize_t count = 0;
        while ((count = read(mErr, buffer, sizeof(buffer))) > 0)
        {
            text.append(buffer, static_cast<std::size_t>(count));
        }
        return text;
    }

    pid_t Pid() const { return mPid; }

private:
    static bool Readable(int fd)
    {
        pollfd descriptor{fd, POLLIN, 0};
        // A closed pipe counts as readable too; the read that follows then returns 0.
        return poll(&descriptor, 1, 30000) > 0;
    }

    pid_t mPid = -1;
    int mOut = -1;
    int mErr = -1;
    // Negative until Wait has collected the process.
    int mStatus = -1;
};

TEST(ListingServerProcessTest, ItAnnouncesItsAddressServesAndStopsCleanlyOnEitherSignal)
{
    struct Case
    {
        int signal;
        bool tokenFile;
    };
    // Pairing each signal with a different way of passing the token covers both signals and both
    // options in two runs.
    for (const Case c : {Case{SIGTERM, false}, Case{SIGINT, true}})
    {
        TempFolder folder;
        // The file ends with a newline but the request below sends the bare token, so the server
        // has to drop the line end to answer 200.
        const std::string tokenFile = folder.Write("token", std::string(kToken) + "\n");
        // Port 0 lets the system pick a free port, which is why the test has to read the announced
        // line to find it.
        std::vector<std::string> arguments = {
            "--db",      (folder.Path() / "db").string(),
            "--listen",  "127.0.0.1:0",
            "--user-id", "user-7",
            "--seed",    std::string(QUORVANE_SAMPLES_DIR) + "/tour/preview-request.json"};
        arguments.insert(arguments.end(),
                         {c.tokenFile ? "--token-file" : "--token", c.tokenFile ? tokenFile : kToken});
        ServerProcess server(arguments);
        const std::string line = server.FirstLine();
        const int port = ListeningPort(line);
        ASSERT_GT(port, 0) << line;

        httplib::Client client("127.0.0.1", port);
        auto result =
            client.Get("/api/v2/markers?panoramaId=TourCourt",
                       httplib::Headers{{"Quorvane-User-Id", "user-7"}, {"Quorvane-Token", kToken}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        // The database folder is new for each case, so this marker can only have come from the
        // seed file.
        EXPECT_NE(result->body.find("TourMk3"), std::string::npos);

        kill(server.Pid(), c.signal);
        EXPECT_EQ(server.Wait(), 0);
        const std::string errors = server.Errors();
        EXPECT_NE(errors.find("[ListingServer] GET /api/v2/markers 200"), std::string::npos) << errors;
        EXPECT_NE(errors.find("[ListingServer] Stopped"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("SECRET"), std::string::npos) << errors;
    }
}

TEST(ListingServerProcessTest, BadCommandLinesAndSeedsStopItBeforeItListens)
{
    // The expected status is 2 for a mistake on the command line and 1 for a seed that cannot be
    // loaded.
    struct Case
    {
        const char* what;
        std::vector<std::string> arguments;
        int status;
    };
    TempFolder folder;
    const std::string db = (folder.Path() / "db").string();
    // Valid JSON of the wrong shape, so it gets past the parser and must be refused for its
    // content.
    const std::string badSeed = folder.Write("seed.json", R"({"panoramasData": 5})");
    const Case cases[] = {
        {"no database", {"--listen", "127.0.0.1:0", "--token", kToken, "--user-id", "u"}, 2},
        {"no port", {"--db", db, "--listen", "127.0.0.1", "--token", kToken, "--user-id", "u"}, 2},
        {"port too large",
         {"--db", db, "--listen", "127.0.0.1:70000", "--token", kToken, "--user-id", "u"},
         2},
        {"no token", {"--db", db, "--listen", "127.0.0.1:0", "--user-id", "u"}, 2},
        {"empty token", {"--db", db, "--listen", "127.0.0.1:0", "--token", "", "--user-id", "u"}, 2},
        {"two tokens",
         {"--db", db, "--listen", "127.0.0.1:0", "--token", kToken, "--token-file", db, "--user-id", "u"},
         2},
        {"unknown option",
         {"--db", db, "--listen", "127.0.0.1:0", "--token", kToken, "--user-id", "u", "--x", "1"},
         2},
        {"missing value", {"--db", db, "--listen", "127.0.0.1:0", "--token", kToken, "--user-id"}, 2},
        {"bad seed",
         {"--db", db, "--listen", "127.0.0.1:0", "--token", kToken, "--user-id", "u", "--seed", badSeed},
         1},
        {"missing seed",
         {"--db", db, "--listen", "127.0.0.1:0", "--token", kToken, "--user-id", "u", "--seed", db + ".none"},
         1},
    };
    for (const Case& c : cases)
    {
        ServerProcess server(c.arguments);
        // An empty line means that standard output ended without an announcement, so the server
        // gave up before reporting an address.
        EXPECT_EQ(server.FirstLine(), "") << c.what;
        EXPECT_EQ(server.Wait(), c.status) << c.what;
        const std::string errors = server.Errors();
        EXPECT_NE(errors.find("quorvane-listing-server: "), std::string::npos) << c.what;
        EXPECT_EQ(errors.find("SECRET"), std::string::npos) << c.what << ": " << errors;
    }
}

}  // namespace
