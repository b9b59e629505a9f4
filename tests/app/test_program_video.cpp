// The built program with its video: started headless on a fresh account, it opens its window
// through the default Direct3D renderer without a failed attempt, and on SIGTERM writes the
// configuration with the renderer that ran; the next start reads it back, and a configuration
// naming OpenGL starts that renderer with its logged steps.
#include "programfixture.h"

#include <csignal>
#include <fstream>

namespace
{
class ProgramVideoTest : public CProgramFixture
{
protected:
    // The configuration as text (the program writes UTF-16 with a byte-order mark), without
    // the mark and with the tab indentation and line ends kept.
    std::string ReadConfig() const
    {
        const std::string bytes = Read(m_dataHome / "Orbitfall" / "Orbitfall.cfg");
        std::string text;
        if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE')
            return text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(bytes[i + 1] == 0 ? bytes[i] : '?');
        return text;
    }

    // Runs the program until its frames run, then ends it with SIGTERM; the exit code.
    int RunUntilTerminated(const std::string& errName)
    {
        fs::remove(m_folder / "bin" / "console.log");
        const pid_t pid = Start({}, errName);
        if (!WaitForLog("Services running as stand-ins:", 30))
        {
            kill(pid, SIGKILL);
            Wait(pid, 5);
            return -1;
        }
        kill(pid, SIGTERM);
        return Wait(pid, 30);
    }
};
} // namespace

TEST_F(ProgramVideoTest, OpensItsWindowThroughEitherRendererAndKeepsItsConfiguration)
{
    // A fresh account: not even the data folder exists yet.
    m_dataHome = m_folder / "fresh" / ".local" / "share";
    ASSERT_EQ(RunUntilTerminated("first.txt"), 0) << Read(m_folder / "first.txt");
    EXPECT_TRUE(fs::is_directory(m_dataHome / "Orbitfall" / "screengrabs"));
    EXPECT_TRUE(fs::is_directory(m_dataHome / "Orbitfall" / "data" / "saves"));

    // The default configuration runs Direct3D: no failed attempt, no OpenGL step. The Direct3D
    // renderer reports its steps to the debug output (stderr), not to the console.
    const std::string log = Read(m_folder / "bin" / "console.log");
    EXPECT_EQ(log.find("Error during startup"), std::string::npos) << log;
    EXPECT_EQ(log.find("COGLRenderer"), std::string::npos) << log;
    EXPECT_NE(log.find("\nMultimedia :"), std::string::npos) << log;
    const std::string debug = Read(m_folder / "first.txt");
    EXPECT_NE(debug.find("Finished VidStartup"), std::string::npos) << debug;
    EXPECT_EQ(debug.find("failed"), std::string::npos) << debug;
    // The renderer and the input engine run as themselves.
    const size_t standIns = log.find("\nServices running as stand-ins: ");
    ASSERT_NE(standIns, std::string::npos) << log;
    const std::string standInLine = log.substr(standIns + 1, log.find('\n', standIns + 1) - standIns - 1);
    for (const char* engine : {"renderer", "input"})
        EXPECT_EQ(standInLine.find(engine), std::string::npos) << standInLine;

    // Written back at shutdown: the renderer that ran first, then its keys in their order (the
    // headless display shows the fullscreen 800 x 600 mode in a window), the audio engine's keys
    // (a first run's defaults), then the input keys: the shell's and the input engine's own,
    // false on a first run.
    EXPECT_EQ(ReadConfig(), "{\r\n"
                            "\tr_renderer\td3d\r\n"
                            "\tr_runOnce\ttrue\r\n"
                            "\tr_fullscreen\ttrue\r\n"
                            "\tr_backBufferWidth\t800\r\n"
                            "\tr_colorBits\t32\r\n"
                            "\tr_depthBits\t24\r\n"
                            "\tr_hiQualityTextures\ttrue\r\n"
                            "\tr_disableCVA\tfalse\r\n"
                            "\tr_ultraSafeRenderMethod\tfalse\r\n"
                            "\tr_safeRenderMethod\tfalse\r\n"
                            "\tr_forcewindowed\tfalse\r\n"
                            "\tr_forcesinglestage\ttrue\r\n"
                            "\ta_disableAudio\tfalse\r\n"
                            "\ta_force8bitSamples\tfalse\r\n"
                            "\ta_outputFrequencyId\t1\r\n"
                            "\ta_maxSimultaneousSamples\t32\r\n"
                            "\ta_masterfxvolume\t6\r\n"
                            "\ta_mastermusicvolume\t6\r\n"
                            "\ta_mastervoicevolume\t8\r\n"
                            "\ti_forcedi5\tfalse\r\n"
                            "\ti_fudgezrelative\tfalse\r\n"
                            "}\r\n");

    // The second start reads the file: a player's edits reach the renderer, OpenGL logs its
    // steps in order, and what ran is written back (a key nobody writes is kept as it was).
    {
        std::ofstream file(m_dataHome / "Orbitfall" / "Orbitfall.cfg", std::ios::binary);
        file << "{\n\tr_renderer OGL\n\tr_backBufferWidth 640\n\tr_depthBits 16\n\tg_language 3\n}\n";
    }
    ASSERT_EQ(RunUntilTerminated("second.txt"), 0) << Read(m_folder / "second.txt");
    const std::string second = Read(m_folder / "bin" / "console.log");
    const char* const startSteps[] = {
        "## Entered COGLRenderer::Initialise()", "## Calling InitialiseOpenGLLib", "## Calling VidStartup",
        "## Creating renderer window", "## Checking validity of pixel format", "## Checking extensions string",
        "OpenGL Information", "Core Extensions : ", "## Calling init_gl()", "## Registering console variables",
        "## Loading screenshot overlay image", "Multimedia :", "## Shutting down renderer",
        "## Calling VidShutdown", "## Destroying renderer window", "## calling ShutdownOpenGLLib"};
    size_t at = 0;
    for (const char* step : startSteps)
    {
        const size_t found = second.find(std::string("\n") + step + "\n", at);
        ASSERT_NE(found, std::string::npos) << step << " (in order)\n" << second;
        at = found + 1;
    }
    for (const char* info : {"\nVersion - ", "\nVendor - ", "\nRenderer - ",
                             "\nPixel format requested= 32 color bits, 16 depth bits, 00 stencil bits\n"})
        EXPECT_NE(second.find(info), std::string::npos) << info;
    EXPECT_EQ(second.find("Error during startup"), std::string::npos) << second;
    const std::string config = ReadConfig();
    EXPECT_NE(config.find("\tr_renderer\togl\r\n"), std::string::npos) << config;
    EXPECT_NE(config.find("\tr_backBufferWidth\t640\r\n"), std::string::npos) << config;
    EXPECT_EQ(config.find("r_forcesinglestage"), std::string::npos) << config;
    // A key nobody writes stays as it was.
    EXPECT_NE(config.find("\tg_language\t3\r\n"), std::string::npos) << config;
    // A file without the input engine's key leaves its own default, which it writes back.
    EXPECT_NE(config.find("\ti_fudgezrelative\ttrue\r\n"), std::string::npos) << config;
}
