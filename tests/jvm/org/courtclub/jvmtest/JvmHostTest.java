package org.courtclub.jvmtest;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// Loads the game library into a real JVM and checks both directions of the
// bridge. Prints one "PASS name" or "FAIL name: detail" line per check.
//   java ... JvmHostTest registered <writable dir>   host class set to TestHost
//   java ... JvmHostTest missing <writable dir>      host class setting unset
public final class JvmHostTest {
    private static int failures = 0;

    private static void check(String name, boolean ok, Object detail) {
        if (ok) {
            System.out.println("PASS " + name);
        } else {
            failures++;
            System.out.println("FAIL " + name + ": " + detail);
        }
    }

    public static void main(String[] args) throws Exception {
        String mode = args[0];
        System.loadLibrary("game");
        System.loadLibrary("gameprobe");
        Probe.setUp(args[1]);
        if (mode.equals("missing")) {
            missingClass();
        } else {
            registered();
        }
        System.exit(failures == 0 ? 0 : 1);
    }

    // Without the setting the library looks for its default class, which
    // this JVM does not have: it stays loaded, registers nothing, and every
    // host call is "not available".
    private static void missingClass() {
        boolean linked;
        try {
            TestHost.getMessageStates();
            linked = true;
        } catch (UnsatisfiedLinkError e) {
            linked = false;
        }
        check("no natives on a class that is not the configured one", !linked, "getMessageStates answered");
        String answers = Probe.callHost();
        check("host calls without the host class are not available",
              answers.startsWith("uuid=;address=;rtnActivity=false;initKeld=false;login=false;"), answers);
        check("nothing reached the Java host", TestHost.calls.isEmpty(), TestHost.calls);
    }

    private static void registered() throws Exception {
        check("getMessageStates answers false before first-run settings", !TestHost.getMessageStates(), "true");
        Probe.setBoolSetting("bMessage", true);
        check("getMessageStates answers the bMessage setting", TestHost.getMessageStates(), "false");

        TestHost.nativeInit(1280, 720);
        check("renderer entry records the surface size", Probe.surfaceSize().equals("1280x720"),
              Probe.surfaceSize());

        Probe.takeLog();
        String answers = Probe.callHost();
        String expected = "uuid=" + TestHost.UUID + ";address=10.0.0.7;rtnActivity=true;initKeld=false;"
            + "login=true;pay=true;startgame=true;doOpenWeb=true;doRemoveWeb=true;openAddress=false;"
            + "openAddressByUrl=true;doServices=true";
        check("host answers reach the library", answers.equals(expected), answers);

        List<String> reached = new ArrayList<>();
        int activityLookups = 0;
        for (String call : new ArrayList<>(TestHost.calls)) {
            if (call.equals("rtnActivity")) {
                activityLookups++;
            } else {
                reached.add(call);
            }
        }
        List<String> expectedCalls = Arrays.asList(
            "getUUID", "getAddress", "login:7", "pay:30|7|球迷|u-1|1001|pack.6|六元礼包",
            "startgame:1001|猛龙队|12|7|3|250|1700000000|1700000100", "doOpenWeb:1.5", "doRemoveWeb",
            "openAddress", "openAddressByUrl:" + TestHost.UUID, "doServices");
        check("library calls reach the host's methods in order with their arguments",
              reached.equals(expectedCalls), reached);
        check("every activity call fetched the activity through rtnActivity", activityLookups == 10,
              activityLookups);
        String log = Probe.takeLog();
        check("a missing host method is reported not available", log.contains("host: initKeld not available"),
              log);
        check("a host method that throws is reported and cleared",
              log.contains("host: openAddress failed in the host"), log);

        TestHost.calls.clear();
        String fromThread = Probe.uuidFromNativeThread();
        check("a native thread is attached for a host call", fromThread.equals(TestHost.UUID), fromThread);

        Thread hostThread = new Thread(() -> {
            TestHost.setToken("u-77", "SECRET-TOKEN-1", "名字", "ch-9");
            TestHost.payResult(10, 30);
        });
        hostThread.start();
        hostThread.join();
        String beforeFrame = Probe.takeLog();
        Probe.runFrame();
        String afterFrame = Probe.takeLog();
        check("calls from the host's thread wait for the next frame",
              !beforeFrame.contains("arrived"), beforeFrame);
        check("setToken arrives on the next frame", afterFrame.contains("setToken arrived"), afterFrame);
        check("payResult arrives on the next frame with its arguments",
              afterFrame.contains("payResult 10, 30 arrived"), afterFrame);
        check("the token texts are never logged",
              !(beforeFrame + afterFrame).contains("SECRET-TOKEN-1") && !(beforeFrame + afterFrame).contains("u-77"),
              afterFrame);
        check("a token without a login screen is not stored", Probe.stringSetting("KEY_USERID").isEmpty(),
              Probe.stringSetting("KEY_USERID"));

        // A receiver of another kind under the login tag does not take it.
        Probe.showScene("other");
        Thread otherThread = new Thread(() -> TestHost.setToken("u-88", "SECRET-TOKEN-2", "名字", "ch-9"));
        otherThread.start();
        otherThread.join();
        Probe.runFrame();
        check("setToken is not applied to a layer of another type", Probe.stringSetting("KEY_USERID").isEmpty(),
              Probe.stringSetting("KEY_USERID"));

        // The login screen takes the kept token once its update step is over
        // and its controls are built (half a second after it enters).
        Probe.showScene("login");
        for (int frame = 0; frame < 600 && !Probe.stringSetting("KEY_USERID").equals("u-88"); ++frame) {
            Probe.runFrame();
        }
        check("a kept token reaches the login layer once its controls are built",
              Probe.stringSetting("KEY_USERID").equals("u-88"), Probe.stringSetting("KEY_USERID"));

        Thread loginThread = new Thread(() -> TestHost.setToken("u-99", "SECRET-TOKEN-3", "名字", "ch-9"));
        loginThread.start();
        loginThread.join();
        String stillOld = Probe.stringSetting("KEY_USERID");
        Probe.runFrame();
        check("setToken reaches the login layer on the next frame",
              stillOld.equals("u-88") && Probe.stringSetting("KEY_USERID").equals("u-99"),
              stillOld + " then " + Probe.stringSetting("KEY_USERID"));
        check("the partner token is kept in protected storage",
              Probe.hasProtected("KEY_KELDTOKEN", "SECRET-TOKEN-3") && Probe.stringSetting("KEY_KELDTOKEN").isEmpty(),
              "not in protected storage alone");
        String loginLog = Probe.takeLog();
        check("no token text in the log", !loginLog.contains("SECRET-TOKEN") && !loginLog.contains("u-99"), loginLog);

        int scriptAnswer = Probe.runScript();
        check("the script runtime runs bound engine code inside the JVM", scriptAnswer == 4, scriptAnswer);
    }
}
