package org.courtclub.jvmtest;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

// Stands in for the host activity class: declares the natives the library
// registers on it and offers the methods the library calls. initKeld is
// left out on purpose (a method the host lacks), and openAddress throws.
public class TestHost {
    static native void nativeInit(int width, int height);
    static native void setToken(String userId, String token, String userName, String channelId);
    static native void payResult(int code, int amount);
    static native boolean getMessageStates();

    // Chinese text and a character outside the basic plane.
    static final String UUID = "设备-\uD83C\uDFC0-1";
    static final TestHost ACTIVITY = new TestHost();
    static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    public static Object rtnActivity() {
        calls.add("rtnActivity");
        return ACTIVITY;
    }

    public static String getUUID() {
        calls.add("getUUID");
        return UUID;
    }

    public static String getAddress() {
        calls.add("getAddress");
        return "10.0.0.7";
    }

    public void login(int partnerLoginId) {
        calls.add("login:" + partnerLoginId);
    }

    public void pay(String price, String loginId, String userName, String userId, String clubId,
                    String productId, String productName) {
        calls.add("pay:" + String.join("|", price, loginId, userName, userId, clubId, productId, productName));
    }

    public void startgame(String accountId, String clubName, int level, int partnerId, int vip,
                          int diamonds, int startTime, int serverTime) {
        calls.add("startgame:" + accountId + "|" + clubName + "|" + level + "|" + partnerId + "|" + vip
                  + "|" + diamonds + "|" + startTime + "|" + serverTime);
    }

    public void doOpenWeb(float scale) {
        calls.add("doOpenWeb:" + scale);
    }

    public void doRemoveWeb() {
        calls.add("doRemoveWeb");
    }

    public void openAddress() {
        calls.add("openAddress");
        throw new IllegalStateException("no browser here");
    }

    public void openAddressByUrl(String url) {
        calls.add("openAddressByUrl:" + url);
    }

    public void doServices() {
        calls.add("doServices");
    }
}
