// Tilt steering on a phone: the motion sensor's readings (DevTools' sensor overrides, which
// reach the page's devicemotion events) turn the tractor like a wheel held in both hands; the
// set-centre control makes the phone's lean of the moment straight ahead; iOS's permission to
// read the sensor is asked on the first tap, once.
"use strict";

const { frames, run } = require("./browser");
const { probe, waitFor, centre, openPhone, intoFirstMission, tapAdvertAway, touchFaults } = require("./player");

const g = 9.81;
// The phone in landscape (its top edge to the left), turned `degrees` clockwise like a wheel:
// gravity, read as "up", points along the device's +x, and leans towards its +y.
const rolled = (degrees) => ({ x: g * Math.cos((degrees * Math.PI) / 180), y: g * Math.sin((degrees * Math.PI) / 180), z: 0 });

run(async ({ url, browser }) => {
  // What iOS asks through; Chromium has none, so the page is given one that says yes.
  const asked = [];
  const page = await openPhone(browser, url, {
    beforeLoad: async (p) => {
      await p.exposeFunction("furrowMotionAsked", () => asked.push(Date.now()));
      await p.evaluateOnNewDocument(() => {
        DeviceMotionEvent.requestPermission = () => {
          window.furrowMotionAsked();
          return Promise.resolve("granted");
        };
      });
      // Chromium fires devicemotion only with all three of its sensors there and read.
      for (const type of ["accelerometer", "linear-acceleration", "gyroscope"])
        await p.furrowCdp.send("Emulation.setSensorOverrideEnabled", { enabled: true, type });
    },
  });
  const read = (type, xyz) => page.furrowCdp.send("Emulation.setSensorOverrideReadings", { type, reading: { xyz } });
  // Held still: no acceleration but gravity's, no rotation.
  await read("linear-acceleration", { x: 0, y: 0, z: 0 });
  await read("gyroscope", { x: 0, y: 0, z: 0 });
  const lean = async (degrees) => {
    await read("accelerometer", rolled(degrees));
    await frames(page, 4);
  };
  await lean(0);
  if (asked.length !== 0) throw new Error("expected no question about the motion sensor before the first tap");

  const fingers = page.fingers;
  const tap = (handler, arg = "") => fingers.tapButton(handler, arg);
  await tap("ActiveSetting");
  if (asked.length !== 1) throw new Error(`expected the motion sensor asked for on the first tap, found ${asked.length} questions`);
  await tap("CarControl", "2");
  await tap("Off_Setting");
  await intoFirstMission(page, tap, (p) => tapAdvertAway(page, p));
  if (asked.length !== 1) throw new Error(`expected the question asked once, found ${asked.length}`);

  const mission = await probe(page);
  if (mission.steering !== "GyroTilt" || !mission.controls.SetCentre) throw new Error(`expected tilt steering with its set-centre control, found ${JSON.stringify(mission)}`);

  // Level, a lean inside the dead zone, then each way: the game's steering follows.
  const cases = [
    { degrees: 0, steer: (s) => s === 0 },
    { degrees: 1.5, steer: (s) => s === 0 },
    { degrees: 16, steer: (s) => s > 0.4 && s < 0.6 },
    { degrees: 40, steer: (s) => s === 1 },
    { degrees: -20, steer: (s) => s < -0.5 && s > -0.7 },
  ];
  for (const c of cases) {
    await lean(c.degrees);
    const p = await probe(page);
    if (!c.steer(p.drive.steer) || p.drive.steer !== p.tiltSteer)
      throw new Error(`expected the phone turned ${c.degrees} degrees to steer accordingly, found steer ${p.drive.steer} (tilt ${p.tiltSteer})`);
  }

  // Held at 10 degrees, the set-centre control makes that straight ahead; 25 is then 15 right.
  await lean(10);
  await fingers.tap(centre(mission.controls.SetCentre));
  await frames(page, 2);
  const centred = await probe(page);
  if (centred.drive.steer !== 0) throw new Error(`expected straight ahead after setting the centre, found steer ${centred.drive.steer}`);
  await lean(25);
  const right = await probe(page);
  if (!(Math.abs(right.drive.steer - 13 / 28) < 0.03)) throw new Error(`expected 15 degrees past the centre to steer 13/28, found ${right.drive.steer}`);

  // With the accelerator held under a finger the tractor drives off, turning right.
  await fingers.press(2, centre(mission.controls.Accelerate));
  await lean(40);
  const turning = await waitFor(page, "the tractor moving", (p) => p.speed > 2, 20000);
  if (turning.drive.throttle !== 1 || turning.drive.steer !== 1) throw new Error(`expected full throttle and full right lock, found ${JSON.stringify(turning.drive)}`);
  await fingers.liftAll();

  const faults = touchFaults(page);
  if (faults.length) throw new Error(`expected a clean console, found:\n${faults.join("\n")}`);
});
