// The sound of a turning page (cover.xml needAudio): a short burst of filtered noise, made on
// the spot so the app carries no sound file for it.

let context = null;

export function playFlipSound() {
  const AudioContextClass = window.AudioContext ?? window.webkitAudioContext;
  if (!AudioContextClass) return;
  context ??= new AudioContextClass();
  if (context.state === 'suspended') context.resume().catch(() => {});
  const seconds = 0.22;
  const buffer = context.createBuffer(1, Math.round(context.sampleRate * seconds), context.sampleRate);
  const samples = buffer.getChannelData(0);
  for (let i = 0; i < samples.length; i += 1) {
    const t = i / samples.length;
    // A quick swell and a long fade, like paper sliding over paper.
    samples[i] = (Math.random() * 2 - 1) * Math.min(1, t * 8) * (1 - t) ** 2;
  }
  const source = context.createBufferSource();
  source.buffer = buffer;
  const filter = context.createBiquadFilter();
  filter.type = 'bandpass';
  filter.frequency.value = 2400;
  filter.Q.value = 0.7;
  const gain = context.createGain();
  gain.gain.value = 0.35;
  source.connect(filter).connect(gain).connect(context.destination);
  source.start();
}
