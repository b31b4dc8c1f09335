import { assetUrl, webAddress } from './urls.js';

// Address of an audio or video object's media: a file in the assets or a web address.
export function mediaUrl(object) {
  return object.fromWeb ? webAddress(object.text, { media: true }) : object.text ? assetUrl(object.text) : null;
}
