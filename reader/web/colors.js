// Colours in the asset files are ARGB packed into a signed 32-bit integer.
export function cssColor(argb, fallback = 'rgb(0, 0, 0)') {
  const value = Number.parseInt(argb, 10);
  if (!Number.isFinite(value)) return fallback;
  const u = value >>> 0;
  const a = (u >>> 24) & 255;
  const r = (u >>> 16) & 255;
  const g = (u >>> 8) & 255;
  const b = u & 255;
  if (a === 255) return `rgb(${r}, ${g}, ${b})`;
  return `rgba(${r}, ${g}, ${b}, ${(a / 255).toFixed(3)})`;
}
