// A stand-in for the browser's Web Audio under node, for WebAudioTest: a page (an event target
// for its gestures) and a context that starts suspended, as browsers start it, and keeps what is
// made from it. Loaded with --pre-js; absent when FAKE_WEB_AUDIO is not set in the environment,
// which is node without Web Audio, as a very old browser is.
if (typeof process !== 'undefined' && process.env.FAKE_WEB_AUDIO) {
  globalThis.window = new EventTarget();
  globalThis.AudioContext = class {
    constructor() {
      this.state = 'suspended';
      this.sampleRate = 48000;
      this.currentTime = 0;
      this.destination = {};
      this.sources = [];
      this.gains = [];
    }
    resume() { this.state = 'running'; return Promise.resolve(); }
    close() { this.state = 'closed'; return Promise.resolve(); }
    createBuffer(channels, length, rate) {
      const samples = new Float32Array(length);
      return {numberOfChannels: channels, length: length, sampleRate: rate, duration: length / rate,
              getChannelData: () => samples};
    }
    createBufferSource() {
      const source = {connect() {}, disconnect() {}, start() { source.playing = true; }, stop() { source.playing = false; }};
      this.sources.push(source);
      return source;
    }
    createGain() {
      const gain = {gain: {value: 1}, connect() {}, disconnect() {}};
      this.gains.push(gain);
      return gain;
    }
  };
}
