import CryptoJS from 'crypto-js';
globalThis.CryptoJS = CryptoJS;
